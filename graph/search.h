// The minimal path search: among all simple paths from StartVertex to EndVertex, the first one
// in depth-first order (arcs in table order, parallel arcs as branches of their own) of minimal
// exact length. Pure functions of the model: no I/O.
#pragma once
#include <cstdint>

#include "graph/model.h"

namespace graph {

// The program's search: same path and length as PlainSearch, with a tiny worst case and no
// allocation. Writes BestPath (BestPath[1] = 0: no path) and MinLength.
void SearchMinPath(Model& model);

// What the plain search did, for tests and benchmarks.
struct SearchCounters {
  uint64_t completePaths = 0;  // arcs into the end vertex evaluated
  uint64_t pushes = 0;
  uint64_t inspections = 0;    // arcs looked at by the scan
};

// The exhaustive iterative depth-first search with PathStack and ArcCursor: the reference.
void PlainSearch(Model& model, SearchCounters* counters = nullptr);

}  // namespace graph
