// The program's search. The plain depth-first search keeps the first complete path of minimal
// length in the order it evaluates them, which is the lexicographic order of their arc indices.
// That path is built here arc by arc: from the path so far, take the first arc in table order
// that can still be completed to a path of the optimal length. Whether it can is decided by the
// shortest distance to the end vertex over the vertices not yet on the path; with lengths that
// are never negative, the shortest walk avoiding a set of vertices is as long as the shortest
// simple path avoiding it, so one Dijkstra per step is exact. At most nine steps on at most ten
// vertices: a few thousand operations whatever the graph, on fixed arrays.
#include <array>

#include "graph/search.h"

namespace graph {
namespace {

// Far above any path length (9 x 65535), and an arc length added to it still fits 32 bits.
constexpr uint32_t Unreachable = 0x7fffffff;

using Distances = std::array<uint32_t, MaxVertices + 1>;
// Shortest[x][y]: the shortest of the parallel arcs x -> y, Unreachable when there is none.
using ArcMatrix = std::array<Distances, MaxVertices + 1>;

void FillShortestArcs(const Model& model, ArcMatrix& shortest) {
  for (Distances& row : shortest) row.fill(Unreachable);
  for (unsigned x = 1; x <= model.VertexCount; ++x) {
    for (unsigned k = model.FirstArc[x]; k < model.FirstArc[x + 1]; ++k) {
      const Arc& arc = model.Arcs[k];
      uint32_t& entry = shortest[x][arc.Target];
      if (arc.Length < entry) entry = arc.Length;
    }
  }
}

// Shortest distance from every vertex to the end vertex over vertices outside `avoid`
// (Dijkstra on the arcs reversed, from the end vertex).
void DistancesToEnd(const ArcMatrix& shortest, unsigned n, unsigned end, VertexSet avoid,
                    Distances& dist) {
  dist.fill(Unreachable);
  dist[end] = 0;
  VertexSet done = avoid;
  for (;;) {
    unsigned x = 0;
    for (unsigned v = 1; v <= n; ++v) {
      if (!done.Has(v) && dist[v] < Unreachable && (x == 0 || dist[v] < dist[x])) x = v;
    }
    if (x == 0) return;
    done.Include(x);
    for (unsigned y = 1; y <= n; ++y) {
      const uint32_t through = shortest[y][x] + dist[x];
      if (!done.Has(y) && through < dist[y]) dist[y] = through;
    }
  }
}

// The length of the shortest completion from u leaving by one of its arcs.
uint32_t BestCompletion(const Model& model, unsigned u, VertexSet onPath, const Distances& dist) {
  uint32_t best = Unreachable;
  for (unsigned k = model.FirstArc[u]; k < model.FirstArc[u + 1]; ++k) {
    const Arc& arc = model.Arcs[k];
    if (onPath.Has(arc.Target)) continue;
    const uint32_t length = arc.Length + dist[arc.Target];
    if (length < best) best = length;
  }
  return best;
}

// The first arc of u, in table order, that starts a completion of exactly `remaining`.
const Arc& FirstOptimalArc(const Model& model, unsigned u, VertexSet onPath,
                           const Distances& dist, uint32_t remaining) {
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

  ArcMatrix shortest;
  FillShortestArcs(model, shortest);
  Distances dist;
  VertexSet onPath;
  unsigned u = model.StartVertex;
  onPath.Include(u);
  DistancesToEnd(shortest, model.VertexCount, end, onPath, dist);
  uint32_t remaining = BestCompletion(model, u, onPath, dist);
  if (remaining >= Unreachable) return;

  model.MinLength = remaining;
  unsigned m = 1;
  model.BestPath[1] = static_cast<uint16_t>(u);
  while (u != end) {
    const Arc& arc = FirstOptimalArc(model, u, onPath, dist, remaining);
    remaining -= arc.Length;
    u = arc.Target;
    model.BestPath[++m] = arc.Target;
    onPath.Include(u);
    if (u != end) DistancesToEnd(shortest, model.VertexCount, end, onPath, dist);
  }
}

}  // namespace graph
