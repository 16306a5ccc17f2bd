// The console the program talks through: the screen, the keyboard, and the typed line that
// number reads share, its rest kept between reads.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "console/keyboard.h"
#include "console/screen.h"

namespace console {

// The line being consumed by Read/ReadLn, and the line before it for Ctrl+D/Ctrl+F.
struct InputLine {
  std::string text;      // code page 866 bytes of the current line, without its end
  size_t position = 0;   // next byte to consume
  bool ended = true;     // the line end after text has been consumed too (no line kept)
  std::string previous;  // the last line typed, for Ctrl+D and Ctrl+F
};

struct Console {
  Screen& screen;
  Keyboard& keyboard;
  InputLine line{};
  std::optional<uint8_t> pendingScan{};  // second code of a two-code key, for the next ReadKey
};

}  // namespace console
