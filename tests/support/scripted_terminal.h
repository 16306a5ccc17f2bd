// A terminal for the pictures' tests (terminal::PictureTerminal): its window is what the test
// says, what is written is kept, and what it sends comes from a script, one read at a time,
// through the real key decoder; a read with nothing left is a timeout, which takes its whole time
// on the terminal's clock.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/picture_terminal.h"

namespace support {

class ScriptedTerminal : public terminal::PictureTerminal {
 public:
  explicit ScriptedTerminal(std::deque<std::string> script = {}) : reads(std::move(script)) {}

  terminal::TerminalSize size{80, 25, 0, 0};
  bool writable = true;
  std::string written;
  std::function<bool()> cover;  // the picture covering the window, if any
  std::function<void(const terminal::Reply&)> listener;
  std::string wayOut;
  std::string stopWayOut;
  bool taken = true;  // every picture drawn reached the terminal whole

  std::deque<std::string> reads;  // what the terminal sends, read by read
  terminal::KeyDecoder decoder;
  std::vector<int> timeouts;  // of every NextEvent
  int64_t nowMs = 0;

  terminal::TerminalSize Size() const override { return size; }
  bool Utf8() const override { return true; }
  bool Write(std::string_view bytes) override;
  bool ShowOverlay(std::function<bool()> draw) override;
  void HideOverlay() override { cover = nullptr; }
  bool OverlayTaken() const override { return taken; }
  bool NextEvent(terminal::TerminalEvent& event, int timeoutMs) override;
  void PushBackKey(console::Key) override {}
  void ExpectAnswers(int) override {}
  int AnswersDueMs() override { return 0; }
  int64_t NowMs() override { return nowMs; }
  void ListenToReplies(std::function<void(const terminal::Reply&)> to) override {
    listener = std::move(to);
  }
  void ResetAlsoWith(std::string_view bytes, std::string_view onStop) override;

  // The terminal sends `bytes` at once: their replies, read by the real key decoder, go to the
  // listener.
  void Answer(std::string_view bytes);
};

}  // namespace support
