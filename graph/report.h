// FindMinPath: the screen prepared, the search, and its report with the path's arcs marked.
#pragma once
#include "console/screen.h"
#include "graph/model.h"

namespace graph {

// Runs SearchMinPath, then ReportSearch.
void FindMinPath(console::Screen& screen, Model& model);

// Clears the screen, writes the result box in light magenta on black from BestPath and
// MinLength and puts the found path's arcs into Adjacency (which the caller has emptied).
void ReportSearch(console::Screen& screen, Model& model);

}  // namespace graph
