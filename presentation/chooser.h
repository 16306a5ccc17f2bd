// The presenter the program shows its pictures with: the terminal is asked at start-up, and the
// presenter picked from its answers at the first picture.
#pragma once
#include <memory>

#include "picture/presenter.h"
#include "terminal/picture_terminal.h"

namespace presentation {

// Pixels where the terminal speaks a pixel protocol (or MINPATH_PICTURE names one),
// character cells elsewhere. Call it before the first screen is drawn: it asks, and never waits.
std::unique_ptr<picture::Presenter> ChoosePresenter(terminal::PictureTerminal& terminal);

}  // namespace presentation
