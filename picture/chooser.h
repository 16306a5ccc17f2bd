// The presenter the program shows its pictures with: the terminal is asked at start-up, and the
// presenter picked from its answers at the first picture.
#pragma once
#include <memory>

#include "console/terminal.h"
#include "picture/presenter.h"

namespace picture {

// Pixels where the terminal speaks kitty graphics or sixel (or MINPATH_PICTURE says so),
// character cells elsewhere. Call it before the first screen is drawn: it asks, and never waits.
std::unique_ptr<PictureScreen> ChoosePictureScreen(console::Terminal& terminal);

}  // namespace picture
