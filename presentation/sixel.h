// Sixel: the picture as a DCS string of six-row bands in the picture's own 16 colours.
#pragma once
#include <string>

#include "presentation/pixel_view.h"

namespace presentation {

// Raster attributes (square pixels, the exact size), a colour register per colour in use (RGB in
// percent), then each band of six rows: its most frequent colour as one run over the whole band,
// then a pass for every other colour present in it, painted over; runs as repeats.
std::string EncodeSixel(const PixelView& image);

}  // namespace presentation
