// The presenter the program shows its pictures with, picked once at start-up by asking the terminal.
#pragma once
#include <memory>

#include "console/terminal.h"
#include "picture/presenter.h"

namespace presentation {

// Pixels where the terminal speaks kitty graphics or sixel (or MINPATH_PICTURE says so),
// character cells elsewhere. Call it before the first screen is drawn.
std::unique_ptr<picture::Presenter> ChoosePresenter(console::Terminal& terminal);

}  // namespace presentation
