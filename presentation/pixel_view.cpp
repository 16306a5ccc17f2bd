#include "presentation/pixel_view.h"

#include <algorithm>

namespace presentation {

PixelView ViewOf(const picture::Graphics& graphics) {
  return {picture::Width, picture::Height, graphics.pixels, ShownPalette(graphics)};
}

std::vector<uint8_t> ScaleNearest(const PixelView& view, int width, int height) {
  std::vector<int> sourceColumn(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x)
    sourceColumn[static_cast<size_t>(x)] = (2 * x + 1) * view.width / (2 * width);
  std::vector<uint8_t> scaled(static_cast<size_t>(width) * static_cast<size_t>(height));
  auto out = scaled.begin();
  for (int y = 0; y < height; ++y) {
    const size_t sourceRow = static_cast<size_t>((2 * y + 1) * view.height / (2 * height)) *
                             static_cast<size_t>(view.width);
    for (int x : sourceColumn) *out++ = view.pixels[sourceRow + static_cast<size_t>(x)];
  }
  return scaled;
}

PixelBox FitFourByThree(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width * 3 <= height * 4) return {width, width * 3 / 4};
  return {height * 4 / 3, height};
}

}  // namespace presentation
