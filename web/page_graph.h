// The pass on screen and its graph, told to the web page: it copies a link that opens the graph,
// types a link's path ends when their box asks for them (web/link.js), and asks before a pass in
// progress (from its Count step until its Menu) is left.
#pragma once
#include "graph/model.h"
#include "graph/pass_step.h"

namespace web {

// Tells the page that pass `pass` came to `step` (app::TellStep), with the model as it stands:
// the arc lists, and the path ends once they are entered; and the graph's form for a link
// (graph::LinkForm), with the path ends from the Path step on. The page knows the steps
// by their names (graph::PassStepNames).
void TellPage(int pass, graph::PassStep step, const graph::Model& model);

}  // namespace web
