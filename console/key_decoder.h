// Terminal bytes to PC keys: escape sequences of xterm, tmux and the Linux console, UTF-8
// characters to code page 866, and terminal replies (device attributes, window sizes,
// graphics answers) kept apart so that they never reach the dialogue as keys.
#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "console/keyboard.h"

namespace console {

struct TerminalEvent {
  enum class Kind { Key, Reply };
  Kind kind = Kind::Key;
  Key key{};
  std::string reply;  // the whole reply sequence, from its ESC to its final byte
};

class KeyDecoder {
 public:
  void Feed(std::string_view bytes);

  // The next complete event. An ESC at the end of the buffer may begin a sequence: it waits for
  // more bytes unless `escapeTimedOut` says none came within the lone-Esc pause, and then it is Esc.
  bool Next(TerminalEvent& event, bool escapeTimedOut = false);

  // True while the buffer ends in the beginning of a sequence (a lone ESC or a partial one).
  bool Incomplete() const;

 private:
  std::string buffer_;
};

}  // namespace console
