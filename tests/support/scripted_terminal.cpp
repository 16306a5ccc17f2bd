#include "support/scripted_terminal.h"

namespace support {

bool ScriptedTerminal::Write(std::string_view bytes) {
  if (writable) written += bytes;
  return writable;
}

bool ScriptedTerminal::ShowOverlay(std::function<bool()> draw) {
  cover = std::move(draw);
  if (cover()) return true;
  cover = nullptr;
  return false;
}

bool ScriptedTerminal::NextEvent(terminal::TerminalEvent& event, int timeoutMs) {
  timeouts.push_back(timeoutMs);
  for (;;) {
    if (decoder.Next(event)) return true;
    if (reads.empty()) {
      nowMs += timeoutMs;
      return false;
    }
    decoder.Feed(reads.front());
    reads.pop_front();
  }
}

void ScriptedTerminal::ResetAlsoWith(std::string_view bytes, std::string_view onStop) {
  wayOut += bytes;
  stopWayOut += onStop;
}

void ScriptedTerminal::Answer(std::string_view bytes) {
  terminal::KeyDecoder replies;
  replies.Feed(bytes);
  for (terminal::TerminalEvent event; replies.Next(event);) listener(event.reply);
}

}  // namespace support
