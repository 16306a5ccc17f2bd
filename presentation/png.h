// A small paletted PNG encoder on zlib: a picture's colour indexes and its 16 colours in, a PNG
// file's bytes out.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "presentation/pixel_view.h"

namespace presentation {

// The whole PNG file: colour type 3 with the view's palette as its PLTE, 4 bits a pixel, every
// row unfiltered (the usual choice for paletted images), deflated at zlib's `level` (0 to 9, or
// Z_DEFAULT_COMPRESSION) with zlib's `strategy` (Z_RLE: runs only, fast and, for a picture of
// lines on a ground, small). Of each index only its low 4 bits are kept. Empty when deflate
// fails.
std::vector<uint8_t> EncodePng(const PixelView& image, int level,
                               int strategy = Z_DEFAULT_STRATEGY);

}  // namespace presentation
