// The run: title, menus and passes until Esc at a menu.
#pragma once
#include "console/line_input.h"
#include "graph/model.h"
#include "picture/presenter.h"

namespace app {

// Shows the title and the start menu, then runs passes until Esc at a menu, and returns.
void RunProgram(console::Console& console, picture::Presenter& pictures, graph::Model& model);

// One pass: graph entry, first picture, path query, search and report, second picture, the
// continue menu.
void RunPass(console::Console& console, picture::Presenter& pictures, graph::Model& model);

}  // namespace app
