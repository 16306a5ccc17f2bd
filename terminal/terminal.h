// The terminal above its platform half: raw mode in, ECMA-48/xterm sequences out through a queue
// that never blocks the program, and the terminal given back exactly as it was found on every way
// out.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "console/screen.h"
#include "terminal/charset.h"
#include "terminal/key_decoder.h"
#include "terminal/output_queue.h"
#include "terminal/painter.h"
#include "terminal/picture_terminal.h"
#include "terminal/platform.h"

namespace terminal {

// What the program believes of a terminal's claims: sizes beyond these are cut to them.
inline constexpr int MaxColumns = 512;
inline constexpr int MaxRows = 256;
inline constexpr int MaxPixels = 16384;  // a side of the window
inline constexpr double MaxDensity = 8;  // device pixels of a CSS pixel

// Shown instead of the screen while the window is smaller than 80 x 25, with the way out that
// still works (Esc, as at a menu); the second outside UTF-8.
inline constexpr std::string_view TooSmallMessage =
    "Увеличьте окно терминала до 80 × 25 (Esc — выход)";
inline constexpr std::string_view TooSmallAsciiMessage =
    "Window too small: 80 x 25 needed (Esc: quit)";
// The program's last line when the terminal has closed under it.
inline constexpr std::string_view GoneMessage = "minpath: терминал закрыт";

// The terminal shapes and colours its cursor (not the Linux console, which knows neither).
bool StylesCursor();

class Terminal : public PictureTerminal {
 public:
  // Saves the terminal's state, enters raw mode and installs the signal handlers, all through
  // `platform`, which outlives the terminal.
  explicit Terminal(Platform& platform);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows the screen: only the cells that changed since the last call, the cursor at its place
  // and visible, the bells rung. While the window is smaller than 80 x 25 it shows a message
  // instead. While an overlay (a picture) covers the window, the text is not drawn.
  void Present(console::Screen& screen);

  // What the pictures use; see PictureTerminal. Writes are queued: they go out while the program
  // waits for keys. Write waits (for the terminal, and acting on signals) only while far too much
  // is queued already.
  bool Write(std::string_view bytes) override;
  TerminalSize Size() const override { return size_; }
  bool Utf8() const override { return utf8_; }
  console::ColourMode Colours() const override { return colours_; }
  bool ShowOverlay(std::function<bool()> draw) override;
  void HideOverlay() override;
  void PushBackKey(console::Key key) override;
  void ListenToReplies(std::function<void(const Reply&)> listener) override;
  void ExpectAnswers(int ms) override;
  int AnswersDueMs() override;
  int64_t NowMs() override { return platform_.NowMs(); }
  // Written on every way out before the usual reset, for a picture protocol's clean-up.
  void ResetAlsoWith(std::string_view bytes, std::string_view onStop) override;
  bool OverlayTaken() const override { return queue_.LastPictureTaken(); }

  // The window is smaller than 80 x 25: a message asks for more instead of the screen.
  bool TooSmall() const;

  // Waits for terminal input and feeds it to the decoder, writing the queue meanwhile; resizes and
  // stops are handled here, an ending signal or a closed terminal ends the program (as a Halt).
  // Returns the next event; `timeoutMs` < 0 waits for ever, otherwise false when nothing came in
  // time (0: only what has arrived already).
  bool NextEvent(TerminalEvent& event, int timeoutMs = -1) override;

  // The way out: the screen shown as it is now (the text, not a picture), the colours reset, the
  // cursor shown on a fresh line below the last row used (in a window too small, below the message
  // that stays), the modes given back; within about a second, whatever the terminal does. `cut`:
  // what is still queued is dropped first (a picture cut short ends its control string).
  void Leave(console::Screen& screen, bool cut);

 private:
  // What a way out writes; see WayOutBytes.
  struct WayOut {
    bool cut = true;              // a control string may have been cut short: it is ended first
    std::string_view frame = {};  // the screen's last cells
    bool stopping = false;        // a stop: what the terminal holds of a picture is kept
    const console::Screen* below = nullptr;  // the cursor goes below its last used row
  };
  std::string WayOutBytes(const WayOut& way) const;
  bool DrawOverlay();
  void Resume();
  void TakeCursorReport(const Reply& reply);
  void Redraw();
  void UpdateSize();
  bool Pump(int timeoutMs);
  void ActOnSignals();
  void Flush();
  void Stop();
  bool ReadInput(int timeoutMs);
  bool DecodeEvent(TerminalEvent& event, int timeoutMs);

  Platform& platform_;
  int64_t answersDueMs_ = 0;  // on the platform's clock, while the decoder expects a reply
  // Written on every way out: the user's cursor shape and colour given back; the pictures'
  // clean-up, and on a stop the clean-up that keeps what the terminal holds.
  // The cursor's are the terminal's own (CSI 0 SP q, OSC 112) unless it told them at start-up.
  std::string cursorStyleWayOut_;
  std::string cursorColourWayOut_;
  std::string pictureWayOut_;
  std::string pictureStopWayOut_;
  std::string_view cursorShape_;  // the text screen's, written with its first frame
  bool cursorShaped_ = false;     // since the start or the last stop or resume
  OutputQueue queue_;
  bool failed_ = false;  // the terminal could not be written
  bool redrawDue_ = false;
  TypedText typed_;
  KeyDecoder decoder_;
  std::deque<console::Key> pendingKeys_;
  std::function<void(const Reply&)> replyListener_;
  TerminalSize size_{};
  bool utf8_ = true;
  console::ColourMode colours_ = console::ColourMode::Indexed;
  std::function<bool()> overlay_;
  Painter painter_;
  bool tooSmallShown_ = false;
  console::Screen* last_ = nullptr;  // the screen last presented, for redraws on resize
};

// The keyboard of the real terminal: takes the keys that have arrived, and shows the screen only
// before it has to wait for more (one frame per batch, as a paste comes); terminal replies never
// become keys. While the window is too small, Esc ends the program as it does at a menu, Ctrl+C
// comes as ever and other keys are dropped.
class TerminalKeyboard : public console::Keyboard {
 public:
  TerminalKeyboard(Terminal& terminal, console::Screen& screen)
      : terminal_(terminal), screen_(screen) {}
  console::Key NextKey() override;

 private:
  Terminal& terminal_;
  console::Screen& screen_;
};

}  // namespace terminal
