/*
 * Queues keys from typed text or from whole Key values and hands them out in order, ending the
 * script with an exception once the queue is empty.
 */
#include "support/scripted_keyboard.h"

#include "console/cp866.h"
#include "console/keys.h"

namespace support {

std::vector<console::Key> Typed(std::string_view utf8) {
  std::vector<console::Key> keys;
  for (char byte : console::ToCp866(utf8)) {
    const auto code = static_cast<uint8_t>(byte);
    // A line feed is turned into Enter, while other bytes keep their code; the second field stays
    // 0.
    keys.push_back(console::Key{code == console::LineFeed ? uint8_t{console::Enter} : code, 0});
  }
  return keys;
}

ScriptedKeyboard& ScriptedKeyboard::Type(std::string_view utf8) {
  for (console::Key k : Typed(utf8)) keys_.push_back(k);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Press(console::Key k) {
  keys_.push_back(k);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Press(std::initializer_list<console::Key> keys) {
  for (console::Key k : keys) keys_.push_back(k);
  return *this;
}

console::Key ScriptedKeyboard::NextKey() {
  // The hook comes before the check for an empty queue, so it also runs for the request that ends
  // the script, and keys it adds are still found.
  if (beforeKey) beforeKey();
  if (keys_.empty()) throw ScriptEnded{};
  const console::Key next = keys_.front();
  keys_.pop_front();
  ++taken_;
  return next;
}

}  // namespace support
