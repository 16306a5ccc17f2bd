// The erases in bytes written to a terminal, for the tests of terminals that erase in the default
// background whatever the colours.
#pragma once
#include <string>

namespace support {

// The erases (ECH, EL, ED) in `bytes`, but a clear in the terminal's own colours (after a reset),
// which colours nothing.
int ColouredErases(std::string bytes);

}  // namespace support
