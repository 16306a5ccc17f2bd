// The presenter the program shows its pictures with, picked once at start-up by asking the
// terminal.
#pragma once
#include <memory>

#include "console/picture_terminal.h"
#include "picture/presenter.h"

namespace presentation {

// Pixels where the terminal speaks a pixel protocol (or MINPATH_PICTURE names one),
// character cells elsewhere. Call it before the first screen is drawn.
std::unique_ptr<picture::Presenter> ChoosePresenter(console::PictureTerminal& terminal);

}  // namespace presentation
