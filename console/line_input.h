// The line input: key reads, the line editor and the number reader, on top of the console.
#pragma once
#include <cstdint>
#include <optional>

#include "console/console.h"

namespace console {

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
