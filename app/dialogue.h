// The graph entry dialogue: vertex count, help box, arc lists, path ends.
#pragma once
#include "console/line_input.h"
#include "graph/model.h"

namespace app {

void AskVertexCount(console::Console& console, graph::Model& model);
void ShowArcHelp(console::Console& console);
void EnterArcLists(console::Console& console, graph::Model& model);
void AskPathEnds(console::Console& console, graph::Model& model);

}  // namespace app
