// The exhaustive depth-first search over all simple paths: iterative, with the path on
// PathStack and each vertex's place in its arc list in ArcCursor. It tries every arc in table
// order, so complete paths are evaluated in lexicographic order of their arc indices, and the
// first one of minimal exact length is kept. Its effort grows with the number of simple paths.
#include "graph/search.h"

namespace graph {
namespace {

struct Counting {
  SearchCounters* counters;
  void Path() const {
    if (counters) ++counters->completePaths;
  }
  void Push() const {
    if (counters) ++counters->pushes;
  }
  void Inspection() const {
    if (counters) ++counters->inspections;
  }
};

// The scan of step 6-7: the next arc of v whose head is not on the path, from v's cursor on.
// Returns its index, or 0 when v's arcs are used up; ArcCursor[v] ends one past it.
uint16_t NextFreeArc(Model& model, uint16_t v, VertexSet visited, Counting count) {
  uint16_t k = model.ArcCursor[v];
  while (k < model.FirstArc[v + 1]) {
    count.Inspection();
    ++k;
    if (!visited.Has(model.Arcs[k - 1].Target)) {
      model.ArcCursor[v] = k;
      return static_cast<uint16_t>(k - 1);
    }
  }
  return 0;
}

void RecordPath(Model& model, unsigned stackTop, uint32_t pathSum) {
  model.MinLength = pathSum;
  for (unsigned i = 1; i <= stackTop; ++i) model.BestPath[i] = model.PathStack[i];
  model.BestPath[stackTop + 1] = model.EndVertex;
}

}  // namespace

void PlainSearch(Model& model, SearchCounters* counters) {
  const Counting count{counters};
  const uint16_t start = model.StartVertex;
  const uint16_t end = model.EndVertex;
  model.BestPath[1] = 0;
  model.MinLength = NoPathLength;
  if (start == end) {
    model.BestPath[1] = start;
    model.MinLength = 0;
    return;
  }
  if (model.FirstArc[start] >= model.FirstArc[start + 1]) return;

  for (unsigned v = 1; v <= model.VertexCount + 1u; ++v) model.ArcCursor[v] = model.FirstArc[v];
  uint32_t pathSum = 0;
  unsigned stackTop = 1;
  model.PathStack[1] = start;
  VertexSet visited;
  visited.Include(start);

  while (stackTop != 0) {
    const uint16_t v = model.PathStack[stackTop];
    const uint16_t arc = NextFreeArc(model, v, visited, count);
    if (arc != 0) {
      const Arc& a = model.Arcs[arc];
      if (a.Target == end) {
        count.Path();
        if (pathSum + a.Length < model.MinLength) RecordPath(model, stackTop, pathSum + a.Length);
      } else {
        count.Push();
        pathSum += a.Length;
        model.PathStack[++stackTop] = a.Target;
        visited.Include(a.Target);
      }
      continue;
    }
    --stackTop;
    visited.Exclude(v);
    model.ArcCursor[v] = model.FirstArc[v];
    if (stackTop > 0) {
      const uint16_t u = model.PathStack[stackTop];
      pathSum -= model.Arcs[model.ArcCursor[u] - 1].Length;
    }
  }
}

}  // namespace graph
