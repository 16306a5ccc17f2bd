// The run: title, menus and passes until Esc at a menu.
#pragma once
#include <functional>

#include "console/box.h"
#include "console/line_input.h"
#include "graph/model.h"
#include "graph/pass_step.h"
#include "picture/presenter.h"

namespace app {

// Told as a pass comes to each of its steps (graph::PassStep), with the pass's number from 1.
using TellStep = std::function<void(int pass, graph::PassStep step)>;

// Shows the title and the start menu, then runs passes until Esc at a menu, and returns.
void RunProgram(console::Console& console, picture::Presenter& pictures, graph::Model& model,
                const TellStep& tell = {});

// One pass: graph entry, first picture, path query, search and report, second picture, the
// continue menu.
void RunPass(console::Console& console, picture::Presenter& pictures, graph::Model& model,
             int pass = 1, const TellStep& tell = {});

// The boxes the main loop shows: the title and the start menu once, the continue menu after
// every pass.
extern const console::Box Title;
extern const console::Box StartMenu;
extern const console::Box ContinueMenu;

}  // namespace app
