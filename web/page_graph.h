// The pass on screen and its graph, told to the web page: it copies a link that opens the graph
// (web/link.js), and asks before a pass in progress (from its Count step until its Menu) is left.
#pragma once
#include "graph/model.h"
#include "graph/pass_step.h"

namespace web {

// Tells the page that a pass came to `step` (app::TellStep): whether a pass is in progress, and
// the graph's form for a link (graph::LinkForm) as the model holds it: none at the vertex count
// (an empty form), the arcs once entered, the path ends too once they are; unchanged at the
// other steps.
void TellPage(graph::PassStep step, const graph::Model& model);

}  // namespace web
