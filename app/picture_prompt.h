// DrawGraph: the two-key prompt, then the graph's picture until a key is pressed.
#pragma once
#include <cstdint>

#include "console/box.h"
#include "console/console.h"
#include "graph/model.h"
#include "picture/presenter.h"

namespace app {

// The prompt box; Esc leaves it standing and draws nothing. Any other key draws the picture of
// n vertices and the arcs in `sets`, shows it and waits for a key, then leaves a blank text screen.
// The prompt box's window and colours stay in force on both ways out. A picture that cannot be
// shown (refused, or no memory to make it) is told in the box instead, and a key is awaited.
void DrawGraph(console::Console& console, picture::Presenter& pictures, uint8_t n,
               graph::Adjacencies sets);

// The prompt box before the picture.
extern const console::Box DrawPrompt;

// The box that takes the prompt box's place when the picture cannot be shown: what failed, then
// "press any key".
extern const console::Box PictureRefused;

}  // namespace app
