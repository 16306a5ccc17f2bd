// Sixel: the picture as a DCS string of six-row bands in the picture's own 16 colours.
#pragma once
#include <string>

#include "presentation/pixel_view.h"

namespace presentation {

// Transparent pixels before the image, on the left and on the top: the screen shows through them
// (the background stays as it is), so that the image can begin inside a cell.
struct SixelMargin {
  int left = 0;
  int top = 0;
};

// Raster attributes (square pixels, the exact size with the margin), a colour register per colour
// in use (RGB in percent), then each band of six rows: its most frequent colour as one run over
// the whole band, then a pass for every other colour present in it, painted over; runs as
// repeats. Every pass starts with one empty run over the left margin and the pass's own empty
// columns; rows of the top margin get no sixels.
std::string EncodeSixel(const PixelView& image, SixelMargin margin = {});

}  // namespace presentation
