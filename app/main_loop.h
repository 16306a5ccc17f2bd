// The run: title, menus and passes until Esc at a menu.
#pragma once
#include <functional>
#include <string_view>

#include "console/box.h"
#include "console/line_input.h"
#include "graph/model.h"
#include "picture/presenter.h"

namespace app {

// Told as a pass comes to each of its steps, with the pass's number from 1: "count" as the pass
// begins, "graph" once its arcs are entered (the first picture's prompt comes next), "ends" before
// the path ends are asked for, "path" once the path is found (the second picture's prompt
// comes next), and "menu" as the pass has ended at the continue menu. The pictures are named after
// the steps before them.
using TellStep = std::function<void(int pass, std::string_view step)>;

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
