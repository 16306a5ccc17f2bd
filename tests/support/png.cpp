#include "support/png.h"

#include <png.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace support {

std::string WritePng(const std::string& name, const picture::Graphics& graphics) {
  const std::filesystem::path folder = MINPATH_TEST_OUTPUT;
  std::filesystem::create_directories(folder);
  const std::string path = (folder / name).string();

  std::vector<uint8_t> rgb;
  rgb.reserve(picture::Width * picture::Height * 3);
  for (int y = 0; y < picture::Height; ++y) {
    for (int x = 0; x < picture::Width; ++x) {
      const picture::Rgb pixel = picture::PixelRgb(graphics, x, y);
      rgb.insert(rgb.end(), {pixel.r, pixel.g, pixel.b});
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = picture::Width;
  image.height = picture::Height;
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot write " + path + ": " + image.message);
  }
  return path;
}

}  // namespace support
