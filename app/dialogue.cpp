// Placeholder until the entry dialogue lands.
#include "app/dialogue.h"

namespace app {
void AskVertexCount(console::Console&, graph::Model& model) { model.VertexCount = 1; model.NextArc = 1; }
void ShowArcHelp(console::Console&) {}
void EnterArcLists(console::Console&, graph::Model& model) { model.FirstArc[1] = model.FirstArc[2] = 1; }
void AskPathEnds(console::Console&, graph::Model& model) { model.StartVertex = model.EndVertex = 1; }
}  // namespace app
