// A small paletted PNG encoder on zlib: colour indexes and their colours in, a PNG file's bytes
// out.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "picture/graphics.h"

namespace presentation {

struct PalettedImage {
  int width = 0;
  int height = 0;
  std::span<const uint8_t> pixels;        // one colour index per pixel, row by row
  std::span<const picture::Rgb> palette;  // the colour of each index, at most 256
};

// The whole PNG file: colour type 3 with `palette` as its PLTE, 4 bits a pixel for up to 16
// colours and 8 for more, every row unfiltered (the usual choice for paletted images), deflated
// at zlib's `level` (0 to 9, or Z_DEFAULT_COMPRESSION). Of each index only the bits a pixel has
// are kept.
std::vector<uint8_t> EncodePng(const PalettedImage& image, int level);

// The framebuffer's pixels in the colours the picture shows, colour 0 as the background colour.
std::vector<uint8_t> EncodePng(const picture::Graphics& graphics, int level);

}  // namespace presentation
