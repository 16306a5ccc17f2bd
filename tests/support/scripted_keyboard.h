// A keyboard for tests: replays a list of keys, then throws ScriptEnded so a test never hangs.
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "console/keyboard.h"
#include "console/keys.h"
#include "support/script_ended.h"

namespace support {

// Whole keys by name: those without a character code as a PC keyboard gives them (code 0 and
// the scan code), and those with one.
namespace key {
inline constexpr console::Key Up{0, console::Up}, Down{0, console::Down};
inline constexpr console::Key Left{0, console::Left}, Right{0, console::Right};
inline constexpr console::Key Home{0, console::Home}, End{0, console::End};
inline constexpr console::Key PgUp{0, console::PgUp}, PgDn{0, console::PgDn};
inline constexpr console::Key Ins{0, console::Ins}, Del{0, console::Del};
inline constexpr console::Key ShiftTab{0, console::ShiftTab}, F1{0, console::F1};
inline constexpr console::Key F10{0, console::F10}, F11{0, console::F11}, F12{0, console::F12};
inline constexpr console::Key Enter{console::Enter, 0}, Esc{console::Esc, 0};
inline constexpr console::Key Backspace{console::Backspace, 0}, CtrlC{console::CtrlC, 0};
inline constexpr console::Key CtrlA{console::CtrlA, 0}, CtrlD{console::CtrlD, 0};
inline constexpr console::Key CtrlF{console::CtrlF, 0}, CtrlS{console::CtrlS, 0};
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
