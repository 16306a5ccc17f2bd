// DrawGraph: the two-key prompt, then the graph's picture until a key is pressed.
#pragma once
#include <cstdint>

#include "console/console.h"
#include "graph/model.h"
#include "picture/presenter.h"

namespace picture {

void DrawGraph(console::Console& console, PictureScreen& pictures, uint8_t n, graph::Adjacencies sets);

}  // namespace picture
