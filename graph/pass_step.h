// The steps of a pass over a graph, as the main loop tells them (app::TellStep), and the one
// table of the names they go by in the kept pictures' file names (a picture is named after the
// step before it: "graph", "path"). The web page is told by them whether a pass is in progress
// and which graph its link carries (web/page_graph.cpp).
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace graph {

// Count: the pass begins (the vertex count is asked for next). Graph: its arcs are entered (the
// first picture's prompt comes next). Ends: the path ends are asked for next. Path: the path is
// found (the second picture's prompt comes next). Menu: the pass has ended at the continue menu.
enum class PassStep { Count, Graph, Ends, Path, Menu };

inline constexpr std::array<std::string_view, 5> PassStepNames = {"count", "graph", "ends", "path",
                                                                  "menu"};

constexpr std::string_view NameOf(PassStep step) {
  return PassStepNames[static_cast<size_t>(step)];
}

}  // namespace graph
