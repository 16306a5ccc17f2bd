// A finished picture as the pixel protocols send it: a colour index per pixel, drawn from the
// display list at the size it is shown at, and the 16 colours the indexes show as.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "picture/graphics.h"

namespace presentation {

struct PixelView {
  int width = 0;
  int height = 0;
  std::span<const uint8_t> pixels;  // one colour index per pixel, row by row
  std::array<picture::Rgb, 16> palette{};
};

struct PixelBox {
  int width = 0;
  int height = 0;
  bool operator==(const PixelBox&) const = default;
};

// The framebuffer (640 x 480) with colour 0 showing as the background colour.
PixelView ViewOf(const picture::Graphics& graphics);

// The largest box of the picture's 4:3 shape inside width x height.
PixelBox FitFourByThree(int width, int height);

}  // namespace presentation
