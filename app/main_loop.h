// The run: title, menus and passes until Esc at a menu.
#pragma once
#include <functional>
#include <string_view>

#include "console/box.h"
#include "console/line_input.h"
#include "graph/model.h"
#include "picture/presenter.h"

namespace app {

// Told before each picture's prompt which picture comes: the pass's number from 1, and "graph"
// for the first picture of the pass or "path" for the second.
using NamePicture = std::function<void(int pass, std::string_view picture)>;

// Shows the title and the start menu, then runs passes until Esc at a menu, and returns.
void RunProgram(console::Console& console, picture::Presenter& pictures, graph::Model& model,
                const NamePicture& name = {});

// One pass: graph entry, first picture, path query, search and report, second picture, the
// continue menu.
void RunPass(console::Console& console, picture::Presenter& pictures, graph::Model& model,
             int pass = 1, const NamePicture& name = {});

// The boxes the main loop shows: the title and the start menu once, the continue menu after
// every pass.
extern const console::Box Title;
extern const console::Box StartMenu;
extern const console::Box ContinueMenu;

}  // namespace app
