// A keyboard for tests: replays a list of keys, then throws ScriptEnded so a test never hangs.
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "console/keyboard.h"

namespace support {

// Thrown by ScriptedKeyboard::NextKey when the program asks for a key the script does not have.
struct ScriptEnded {};

// Keys without a character code, as a PC keyboard gives them.
namespace key {
inline constexpr console::Key Up{0, 72}, Down{0, 80}, Left{0, 75}, Right{0, 77};
inline constexpr console::Key Home{0, 71}, End{0, 79}, PgUp{0, 73}, PgDn{0, 81};
inline constexpr console::Key Ins{0, 82}, Del{0, 83}, ShiftTab{0, 15};
inline constexpr console::Key F1{0, 59}, F2{0, 60}, F5{0, 63}, F10{0, 68}, F11{0, 133}, F12{0, 134};
inline constexpr console::Key Enter{13, 0}, Esc{27, 0}, Backspace{8, 0}, CtrlC{3, 0};
}  // namespace key

// The keys of typed text: one key per code page 866 byte (Cyrillic included), "\r" or "\n"
// is Enter, "\x1b" Esc, "\b" Backspace, "\x03" Ctrl+C.
std::vector<console::Key> Typed(std::string_view utf8);

class ScriptedKeyboard : public console::Keyboard {
 public:
  ScriptedKeyboard() = default;
  explicit ScriptedKeyboard(std::string_view typed) { Type(typed); }

  ScriptedKeyboard& Type(std::string_view utf8);
  ScriptedKeyboard& Press(console::Key key);
  ScriptedKeyboard& Press(std::initializer_list<console::Key> keys);

  // Runs before every key is handed out (e.g. to look at the screen while the program waits).
  std::function<void()> beforeKey;

  console::Key NextKey() override;
  size_t Remaining() const { return keys_.size(); }
  size_t Taken() const { return taken_; }

 private:
  std::deque<console::Key> keys_;
  size_t taken_ = 0;
};

}  // namespace support
