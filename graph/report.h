// FindMinPath: the screen prepared, the search, and its report with the path's arcs marked.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "console/box.h"
#include "console/screen.h"
#include "graph/model.h"

namespace graph {

// Runs SearchMinPath, then ReportSearch.
void FindMinPath(console::Screen& screen, Model& model);

// Clears the screen, writes the result box in light magenta on black from BestPath and
// MinLength and puts the found path's arcs into Adjacency (which the caller has emptied).
void ReportSearch(console::Screen& screen, Model& model);

// What the report shows, for the tests that look for it on a screen: the box around a found
// path (its headline from column 19 of row 4, the path from column 19 of row 5, its vertices
// apart by Separator, in screen bytes), and the box around the line of an end that cannot be
// reached (from column 22 of row 11).
extern const console::Box PathBox;
extern const console::Box NoPathBox;
extern const std::string_view Separator;
std::string PathHeadline(uint16_t start, uint16_t end, uint32_t length);
std::string NoPathLine(uint16_t start, uint16_t end);

}  // namespace graph
