// FindMinPath: the screen prepared, the search, and its report with the path's arcs marked.
#pragma once
#include "console/screen.h"
#include "graph/model.h"

namespace graph {

// Clears the screen, runs SearchMinPath, writes the result box in light magenta on black and
// puts the found path's arcs into Adjacency (which the caller has emptied).
void FindMinPath(console::Screen& screen, Model& model);

// The report alone, from BestPath and MinLength.
void ReportSearch(console::Screen& screen, Model& model);

}  // namespace graph
