// The minimal path search: among all simple paths from StartVertex to EndVertex, the first one
// in depth-first order (arcs in table order, parallel arcs as branches of their own) of minimal
// exact length. Pure functions of the model: no I/O.
#pragma once
#include <cstdint>

#include "graph/model.h"

namespace graph {

// MinLength when no path was found; every real length (at most 9 arcs of MaxLength) lies below it.
inline constexpr uint32_t NoPathLength = UINT32_MAX;

// Both searches: a start vertex that equals the end vertex is a path of that vertex alone, of
// length 0. Otherwise BestPath[1..m] runs from StartVertex to the first entry equal to
// EndVertex, with MinLength its exact length; BestPath[1] = 0 and MinLength = NoPathLength
// when the end cannot be reached.

// The program's search: same path and length as PlainSearch, with a tiny worst case and no
// allocation. Writes BestPath (entries after the path are 0) and MinLength only.
void SearchMinPath(Model& model);

// What the plain search did, for tests and benchmarks.
struct SearchCounters {
  uint64_t completePaths = 0;  // arcs into the end vertex evaluated
  uint64_t pushes = 0;
  uint64_t inspections = 0;  // arcs looked at by the scan
};

// The exhaustive iterative depth-first search with PathStack and ArcCursor: the reference.
// ArcCursor[1..N+1] equals FirstArc[1..N+1] after a search that ran; it is not written when the
// start vertex has no arcs or equals the end vertex.
void PlainSearch(Model& model, SearchCounters* counters = nullptr);

}  // namespace graph
