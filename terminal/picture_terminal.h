// What the pictures ask of the terminal: its window, raw output, a cover over the text screen,
// the replies it sends, and what it writes on the way out. The real terminal implements it.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "console/colours.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_size.h"

namespace terminal {

class PictureTerminal {
 public:
  virtual ~PictureTerminal() = default;

  virtual TerminalSize Size() const = 0;
  virtual bool Utf8() const = 0;
  // How colours are written: as the terminal's 16, or exactly.
  virtual console::ColourMode Colours() const { return console::ColourMode::Indexed; }
  // Raw bytes to the terminal, all of them, at once; false when the terminal cannot be written.
  virtual bool Write(std::string_view bytes) = 0;

  // A picture covers the window: `draw` draws it now and again after a resize or a resume.
  // Returns what the first draw returned (true while the window is too small to draw in); the
  // cover is taken away again when that draw fails.
  virtual bool ShowOverlay(std::function<bool()> draw) = 0;
  // The picture is gone: the text screen is drawn again whole.
  virtual void HideOverlay() = 0;
  // While `draw` draws again: the bytes its last draw wrote all reached the terminal. A draw that
  // was superseded before they did (by a resize) is dropped or cut short, and so is one lost in a
  // stop: what it sent, the terminal may not hold.
  virtual bool OverlayTaken() const = 0;

  // The next event; `timeoutMs` < 0 waits for ever, otherwise false when nothing came in time.
  virtual bool NextEvent(TerminalEvent& event, int timeoutMs) = 0;
  // A key read before its time (during the start-up questions): it comes first, in push order.
  virtual void PushBackKey(console::Key key) = 0;
  // The terminal has just been asked: its answers are due within `ms` from now (0: they are no
  // longer waited for). Meanwhile a lone ESC may begin one: it is taken for the Esc key only once
  // nothing followed it until they were due (ESCDELAY at least).
  virtual void ExpectAnswers(int ms) = 0;
  // How long the answers are still due: 0 once that time has passed or the last of them (the
  // device attributes) has come.
  virtual int AnswersDueMs() = 0;
  // Milliseconds on the clock the terminal's waits and deadlines are measured on.
  virtual int64_t NowMs() = 0;
  // Every reply read from now on goes to `listener` too (an empty one stops it).
  virtual void ListenToReplies(std::function<void(const Reply&)> listener) = 0;
  // Bytes written on every way out before the usual reset of colours and cursor, for a picture
  // protocol's clean-up; on a stop, `onStop` instead (what the terminal holds is kept for the
  // continue).
  virtual void ResetAlsoWith(std::string_view bytes, std::string_view onStop) = 0;
};

}  // namespace terminal
