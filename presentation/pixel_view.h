// A finished picture as the pixel protocols send it: a colour index per pixel and the 16
// colours the indexes show as, scaled in our own code where the terminal cannot scale.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "picture/graphics.h"

namespace presentation {

struct PixelView {
  int width = 0;
  int height = 0;
  std::span<const uint8_t> pixels;  // one colour index per pixel, row by row
  std::array<picture::Rgb, 16> palette{};
};

// The framebuffer with colour 0 showing as the background colour.
PixelView ViewOf(const picture::Graphics& graphics);

// Nearest neighbour: each pixel takes the source pixel under its centre, so lines stay crisp.
std::vector<uint8_t> ScaleNearest(const PixelView& view, int width, int height);

struct PixelBox {
  int width = 0;
  int height = 0;
  bool operator==(const PixelBox&) const = default;
};

// The largest box of the picture's 4:3 shape inside width x height.
PixelBox FitFourByThree(int width, int height);

}  // namespace presentation
