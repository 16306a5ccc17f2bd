// PNG files in tests: writing a picture into the build tree's test output for a person to look
// at, and reading one back with libpng.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "picture/graphics.h"

namespace support {

// Writes the framebuffer in the colours it shows as MINPATH_TEST_OUTPUT/name (the folder is made
// when missing) and returns the file's path; throws std::runtime_error when it cannot.
std::string WritePng(const std::string& name, const picture::Graphics& graphics);

// The framebuffer in the colours it shows, three bytes (red, green, blue) a pixel, row by row.
std::vector<uint8_t> ShownRgb(const picture::Graphics& graphics);

struct DecodedPng {
  int width = 0;
  int height = 0;
  bool paletted = false;  // libpng found a colour map (PLTE) in it
  int paletteEntries = 0;
  std::vector<uint8_t> rgb;  // three bytes a pixel, row by row
};

// Decodes a whole PNG file with libpng; throws std::runtime_error when libpng refuses it.
DecodedPng ReadPng(std::span<const uint8_t> bytes);
DecodedPng ReadPngFile(const std::string& path);

// The decoded picture is 640 x 480 and every pixel has the colour the framebuffer shows.
testing::AssertionResult SamePicture(const DecodedPng& png, const picture::Graphics& graphics);

}  // namespace support
