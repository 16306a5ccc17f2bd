// Placeholder until the picture lands.
#include "picture/draw_graph.h"

namespace picture {
void DrawGraph(console::Console&, PictureScreen&, uint8_t, graph::Adjacencies) {}
}  // namespace picture
