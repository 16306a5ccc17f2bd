/*
 * Describes a picture's pixels for the encoders and fits 4:3 boxes into areas.
 */
#include "presentation/pixel_view.h"

#include <algorithm>

namespace presentation {

PixelView ViewOf(const picture::Graphics& graphics) {
  return {picture::Width, picture::Height, graphics.pixels, ShownPalette(graphics)};
}

PixelBox FitFourByThree(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // 1000 x 600 is too wide (3000 > 2400), so the height decides: 800 x 600.
  if (width * 3 <= height * 4) return {width, width * 3 / 4};
  return {height * 4 / 3, height};
}

}  // namespace presentation
