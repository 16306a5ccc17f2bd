// The only code that talks to the tty: raw mode in, ECMA-48/xterm sequences out, and the
// terminal given back exactly as it was found on every way out.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "console/key_decoder.h"
#include "console/keyboard.h"
#include "console/painter.h"
#include "console/picture_terminal.h"
#include "console/screen.h"

namespace console {

class Terminal : public PictureTerminal {
 public:
  // Standard input and output are a terminal and TERM is set and not dumb.
  static bool Usable();

  // Saves the terminal's state, enters raw mode and installs the handlers that restore it.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows the screen: only the cells that changed since the last call, the cursor at its place
  // and visible, the bells rung. While the window is smaller than 80 x 25 it shows a message instead.
  // While an overlay (a picture) covers the window, the text is not drawn.
  void Present(Screen& screen);

  // What the pictures use; see PictureTerminal.
  bool Write(std::string_view bytes) override;
  TerminalSize Size() const override { return size_; }
  bool Utf8() const override { return utf8_; }
  ColourMode Colours() const override { return colours_; }
  bool ShowOverlay(std::function<bool()> draw) override;
  void HideOverlay() override;
  void PushBackKey(Key key) override;
  void ListenToReplies(std::function<void(std::string_view)> listener) override;
  void ResetAlsoWith(std::string_view bytes) override;

  // Waits for terminal input (or a resize, handled here) and feeds it to the decoder. Returns the
  // next event; `timeoutMs` < 0 waits for ever, otherwise false when nothing came in time.
  bool NextEvent(TerminalEvent& event, int timeoutMs = -1) override;

  // Prints the program's end state: after Esc at a menu the cursor goes below the last box.
  void LeaveBelow(int row);

 private:
  void Redraw();
  bool TooSmall() const;
  void UpdateSize();
  bool ReadInput(int timeoutMs);
  bool DecodeEvent(TerminalEvent& event, int timeoutMs);

  KeyDecoder decoder_;
  std::deque<Key> pendingKeys_;
  std::function<void(std::string_view)> replyListener_;
  TerminalSize size_{};
  bool utf8_ = true;
  ColourMode colours_ = ColourMode::Indexed;
  std::function<bool()> overlay_;
  Painter painter_;
  bool tooSmallShown_ = false;
  Screen* last_ = nullptr;  // the screen last presented, for redraws on resize
};

// The keyboard of the real terminal: shows the screen before every wait, then decodes keys;
// terminal replies never become keys.
class TerminalKeyboard : public Keyboard {
 public:
  TerminalKeyboard(Terminal& terminal, Screen& screen) : terminal_(terminal), screen_(screen) {}
  Key NextKey() override;

 private:
  Terminal& terminal_;
  Screen& screen_;
};

}  // namespace console
