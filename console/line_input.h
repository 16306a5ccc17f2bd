// The line input: the console the program talks through (the screen, the keyboard, and the
// typed line that number reads share, its rest kept between reads), with key reads, the line
// editor and the number reader on top of it.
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

// Waits for a key and returns its character code; a key without one returns 0 and leaves its
// scan code for the next ReadKey. Ctrl+C ends the program ("^C", line break, exit code 255).
uint8_t ReadKey(Console& console);

// Reads one whole number: skips blanks and line ends (reading new lines with the line editor),
// then takes a token of up to 32 characters above blank. The value is the typed one, not cut to
// 16 bits. A token that is not a number (or does not fit 32 bits) gives nullopt, and the token
// and the rest of its line are dropped. Read keeps the rest of the line for the next read;
// ReadLn drops it.
std::optional<long long> Read(Console& console);
std::optional<long long> ReadLn(Console& console);

}  // namespace console
