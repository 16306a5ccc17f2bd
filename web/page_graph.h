// The pass on screen and its graph, told to the web page: it copies a link that opens the graph,
// types a link's path ends when their box asks for them (web/link.js), and asks before a pass in
// progress (from its "count" step until its "menu") is left.
#pragma once
#include <string_view>

#include "graph/model.h"

namespace web {

// Tells the page that pass `pass` came to `step` (app::TellStep), with the model as it stands:
// the arc lists, and the path ends once they are entered; and the graph's form for a link
// (graph::LinkForm), with the path ends from the "path" step on.
void TellPage(int pass, std::string_view step, const graph::Model& model);

}  // namespace web
