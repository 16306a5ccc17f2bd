// The run: title, menus and passes until Esc at a menu.
#pragma once
#include "console/console.h"
#include "graph/model.h"
#include "picture/presenter.h"

namespace app {

// Whole screen as the window, black background, cleared; the text colour stays.
void ResetScreen(console::Screen& screen);

// Shows the title and the start menu, then runs passes until Esc at a menu, and returns.
void RunProgram(console::Console& console, picture::Presenter& pictures, graph::Model& model);

// One pass: graph entry, first picture, path query, search and report, second picture, continue menu.
void RunPass(console::Console& console, picture::Presenter& pictures, graph::Model& model);

}  // namespace app
