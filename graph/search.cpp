// The program's search. The plain depth-first search keeps the first complete path of minimal
// length in the order it evaluates them, which is the lexicographic order of their arc indices.
// That path is built here arc by arc: from the path so far, take the first arc in table order
// that can still be completed to a path of the optimal length. Whether it can is decided by the
// shortest distance to the end vertex over the vertices not yet on the path; with lengths that
// are never negative, the shortest walk avoiding a set of vertices is as long as the shortest
// simple path avoiding it, so one Dijkstra per step is exact. At most nine steps on at most ten
// vertices: a few thousand operations whatever the graph, on fixed arrays.
#include "graph/search.h"

#include <algorithm>
#include <array>

namespace graph {
namespace {

// Far above any path length (9 arcs of MaxLength), and small enough that the sum of two of them,
// and a scan key below (a distance with the Closed bit, shifted left by four bits), fit 31 bits.
constexpr int32_t Unreachable = 0xffffff;
static_assert(int64_t{MaxVertices - 1} * MaxLength < Unreachable);

// Per-vertex values in lanes 1..10 of 16, so that the loops over them are whole vector
// registers; lanes 0 and 11..15 stay Unreachable and are never chosen. Signed, because the
// plain vector instructions compare signed numbers.
constexpr unsigned Lanes = 16;
using Distances = std::array<int32_t, Lanes>;
// Into[x][y]: the shortest of the parallel arcs y -> x, Unreachable when there is none. Kept by
// head so that relaxing the arcs into one vertex reads one row.
using ArcMatrix = std::array<Distances, MaxVertices + 1>;

void FillShortestArcs(const Model& model, ArcMatrix& into) {
  for (Distances& row : into) row.fill(Unreachable);
  for (unsigned y = 1; y <= model.VertexCount; ++y) {
    for (unsigned k = model.FirstArc[y]; k < model.FirstArc[y + 1]; ++k) {
      const Arc& arc = model.Arcs[k];
      int32_t& entry = into[arc.Target][y];
      entry = std::min<int32_t>(entry, arc.Length);
    }
  }
}

// Shortest distance to the end vertex from every vertex outside `avoid`, over vertices outside
// `avoid` (Dijkstra on the arcs reversed, from the end vertex). The entries of avoided vertices
// mean nothing. Written without data-dependent branches, for speed: relaxing a vertex already
// settled cannot lower its distance, so every lane is relaxed, and a settled or avoided vertex
// carries the Closed bit in its scan key. The scan key holds the lane number in its low four
// bits, so one minimum gives both the nearest open vertex and its distance.
Distances DistancesToEnd(const ArcMatrix& into, unsigned end, VertexSet avoid) {
  constexpr int32_t Closed = Unreachable + 1;
  Distances closed;
  for (unsigned v = 0; v < Lanes; ++v) closed[v] = avoid.Has(v) ? Closed : 0;
  Distances dist;
  dist.fill(Unreachable);
  dist[end] = 0;
  for (;;) {
    int32_t key = Closed << 4;
    for (unsigned v = 0; v < Lanes; ++v) {
      key = std::min(key, (dist[v] | closed[v]) << 4 | static_cast<int32_t>(v));
    }
    const int32_t least = key >> 4;
    if (least >= Unreachable) return dist;
    const unsigned x = key & 15;
    closed[x] = Closed;
    for (unsigned y = 0; y < Lanes; ++y) dist[y] = std::min(dist[y], into[x][y] + least);
  }
}

// The length of the shortest completion from u leaving by one of its arcs.
int32_t BestCompletion(const Model& model, unsigned u, VertexSet onPath, const Distances& dist) {
  int32_t best = Unreachable;
  for (unsigned k = model.FirstArc[u]; k < model.FirstArc[u + 1]; ++k) {
    const Arc& arc = model.Arcs[k];
    if (onPath.Has(arc.Target)) continue;
    best = std::min(best, arc.Length + dist[arc.Target]);
  }
  return best;
}

// The first arc of u, in table order, that starts a completion of exactly `remaining`.
const Arc& FirstOptimalArc(const Model& model, unsigned u, VertexSet onPath, const Distances& dist,
                           int32_t remaining) {
  for (unsigned k = model.FirstArc[u];; ++k) {
    const Arc& arc = model.Arcs[k];
    if (!onPath.Has(arc.Target) && arc.Length + dist[arc.Target] == remaining) return arc;
  }
}

}  // namespace

void SearchMinPath(Model& model) {
  const uint16_t end = model.EndVertex;
  model.BestPath.fill(0);
  model.MinLength = NoPathLength;
  if (model.StartVertex == end) {
    model.BestPath[1] = end;
    model.MinLength = 0;
    return;
  }

  ArcMatrix into;
  FillShortestArcs(model, into);
  VertexSet onPath;
  unsigned u = model.StartVertex;
  onPath.Include(u);
  Distances dist = DistancesToEnd(into, end, onPath);
  int32_t remaining = BestCompletion(model, u, onPath, dist);
  if (remaining >= Unreachable) return;

  model.MinLength = static_cast<uint32_t>(remaining);
  unsigned m = 1;
  model.BestPath[1] = static_cast<uint16_t>(u);
  while (u != end) {
    const Arc& arc = FirstOptimalArc(model, u, onPath, dist, remaining);
    remaining -= arc.Length;
    u = arc.Target;
    model.BestPath[++m] = arc.Target;
    onPath.Include(u);
    if (u != end) dist = DistancesToEnd(into, end, onPath);
  }
}

}  // namespace graph
