// Every key code the program knows, named once: the character codes of the keys that act and
// the PC scan codes of the keys without a character code.
#pragma once
#include <cstdint>

namespace console {

// Character codes (the first code of a key).
enum KeyCode : uint8_t {
  CtrlA = 1,
  CtrlC = 3,
  CtrlD = 4,
  CtrlF = 6,
  Backspace = 8,
  Tab = 9,
  LineFeed = 10,
  Enter = 13,
  CtrlS = 19,
  Esc = 27,
  Space = 32,
};

// Scan codes: the second code of a key whose first code is 0.
enum Scan : uint8_t {
  ShiftTab = 15,
  F1 = 59,
  F10 = 68,
  Home = 71,
  Up = 72,
  PgUp = 73,
  Left = 75,
  Right = 77,
  End = 79,
  Down = 80,
  PgDn = 81,
  Ins = 82,
  Del = 83,
  F11 = 133,
  F12 = 134,
};

}  // namespace console
