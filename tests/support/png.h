// Writing a picture as a PNG file into the build tree's test output, for a person to look at.
#pragma once
#include <string>

#include "picture/graphics.h"

namespace support {

// Writes the framebuffer in the colours it shows as MINPATH_TEST_OUTPUT/name (the folder is made
// when missing) and returns the file's path; throws std::runtime_error when it cannot.
std::string WritePng(const std::string& name, const picture::Graphics& graphics);

}  // namespace support
