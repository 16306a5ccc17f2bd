// Sixel: the picture as a DCS string of six-row bands in the picture's own 16 colours.
#pragma once
#include <string>

#include "presentation/pixel_view.h"

namespace presentation {

// Raster attributes (square pixels, the exact size), a colour register per colour in use (RGB in
// percent), then each band of six rows: one pass per colour present in it, runs as repeats.
std::string EncodeSixel(const PixelView& image);

}  // namespace presentation
