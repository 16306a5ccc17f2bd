// Keys as a PC keyboard gives them.
#pragma once
#include <cstdint>

namespace console {

// A whole key: its character code, or code 0 and the scan code of a key without one
// (arrows 72 80 77 75, Home 71, End 79, PgUp 73, PgDn 81, Ins 82, Del 83, F1..F10 59..68,
// F11 133, F12 134). Ctrl+C is code 3, Enter 13, Backspace 8, Esc 27.
struct Key {
  uint8_t code = 0;
  uint8_t scan = 0;
  bool operator==(const Key&) const = default;
};

// Where keys come from: the real terminal or a script in tests. NextKey blocks until a key arrives.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual Key NextKey() = 0;
};

}  // namespace console
