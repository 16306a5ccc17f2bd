/*
 * Turns a framebuffer into plain RGB bytes and uses libpng's simplified API to store them as a
 * file or to decode a file for comparison. ShownRgb gives the byte layout on which both WritePng
 * and SamePicture rest, so written and compared pictures agree pixel for pixel. Decoding runs in
 * two libpng steps, first the header and then the pixels, and what the file itself declares must
 * be noted between them.
 */
#include "support/png.h"

#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace support {

std::vector<uint8_t> ShownRgb(const picture::Graphics& graphics) {
  std::vector<uint8_t> rgb;
  rgb.reserve(picture::Width * picture::Height * 3);
  for (int y = 0; y < picture::Height; ++y) {
    for (int x = 0; x < picture::Width; ++x) {
      const picture::Rgb pixel = picture::PixelRgb(graphics, x, y);
      rgb.insert(rgb.end(), {pixel.r, pixel.g, pixel.b});
    }
  }
  return rgb;
}

std::string WritePng(const std::string& name, const picture::Graphics& graphics) {
  const std::filesystem::path folder = MINPATH_TEST_OUTPUT;
  std::filesystem::create_directories(folder);
  std::string path = (folder / name).string();

  const std::vector<uint8_t> rgb = ShownRgb(graphics);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = picture::Width;
  image.height = picture::Height;
  image.format = PNG_FORMAT_RGB;
  // The zeros keep the samples at 8 bits and let libpng work out the row stride from the width;
  // libpng returns 0 on failure and leaves the reason in image.message.
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot write " + path + ": " + image.message);
  }
  return path;
}

DecodedPng ReadPng(std::span<const uint8_t> bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    throw std::runtime_error(std::string("libpng refuses the file: ") + image.message);
  }
  // These facts are copied before the format is overwritten below, because the colour map flag is
  // part of image.format and would be lost.
  DecodedPng png{static_cast<int>(image.width),
                 static_cast<int>(image.height),
                 (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0,
                 static_cast<int>(image.colormap_entries),
                 {}};
  // Asking for RGB makes libpng expand a paletted file too, and PNG_IMAGE_SIZE depends on this
  // format, so it must be set before the resize.
  image.format = PNG_FORMAT_RGB;
  png.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr) == 0) {
    throw std::runtime_error(std::string("libpng cannot decode the file: ") + image.message);
  }
  return png;
}

DecodedPng ReadPngFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened gives no bytes, which ReadPng then reports as refused by libpng.
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  return ReadPng(bytes);
}

testing::AssertionResult SamePicture(const DecodedPng& png, const picture::Graphics& graphics) {
  if (png.width != picture::Width || png.height != picture::Height) {
    return testing::AssertionFailure() << "the file is " << png.width << " x " << png.height;
  }
  // The size check above makes both byte vectors equally long, so one index serves both.
  const std::vector<uint8_t> shown = ShownRgb(graphics);
  for (size_t i = 0; i < shown.size(); ++i) {
    if (png.rgb[i] != shown[i]) {
      // Byte 1925 belongs to pixel 641, which at a width of 640 is column 1 of row 1, both counted
      // from 0.
      const size_t pixel = i / 3;
      return testing::AssertionFailure()
             << "pixel " << pixel % picture::Width << "," << pixel / picture::Width
             << " differs from the framebuffer's colour";
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace support
