// A terminal emulator in this process (libvterm): bytes written to it, its cells, cursor and bells
// read back, its answers to what it is asked handed on. The end-to-end session puts the program's
// output into one; the painter's tests write the painter's bytes into one directly.
#pragma once
#include <vterm.h>

#include <functional>
#include <string>
#include <string_view>

#include "console/box.h"
#include "console/colours.h"

namespace support {

struct CellColours {
  // A palette index 0..15, -1 for the terminal's default, -2 for a 24-bit colour (the program
  // sends those where COLORTERM declares them).
  int foreground = -1;
  int background = -1;
  bool operator==(const CellColours&) const = default;
};

// The colours the terminal reports for a pair of PC colours: libvterm counts in ANSI order.
inline CellColours AnsiColours(console::Colour foreground, console::Colour background) {
  return {console::AnsiOf[foreground], console::AnsiOf[background]};
}
// The colours of a box's text: its background kept mod 8, as the screen keeps it.
inline CellColours AnsiColours(const console::Box& box) {
  return AnsiColours(box.foreground, static_cast<console::Colour>(box.background % 8));
}

class VtermScreen {
 public:
  VtermScreen(int rows, int columns);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  // What a program writes to the terminal.
  void Write(std::string_view bytes);
  void Resize(int rows, int columns);
  // What the terminal answers goes to `replies` (nowhere until one is given).
  void OnReplies(std::function<void(std::string_view)> replies) { replies_ = std::move(replies); }

  // Rows and columns from 1.
  std::string Row(int row) const;                  // UTF-8, blanks for empty cells
  std::string Row(int row, int x1, int x2) const;  // columns x1..x2 of the row
  std::string Text() const;                        // all rows, '\n' after each
  char32_t Glyph(int column, int row) const;       // a blank for an empty cell
  CellColours Colours(int column, int row) const;
  // Nothing was written there, and it has the terminal's own background.
  bool Untouched(int column, int row) const;
  int CursorColumn() const { return cursorColumn_; }
  int CursorRow() const { return cursorRow_; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorShape() const {
    return cursorShape_;
  }  // VTERM_PROP_CURSORSHAPE_BLOCK, _UNDERLINE, _BAR_LEFT
  bool CursorBlinks() const { return cursorBlinks_; }
  int Bells() const { return bells_; }

 private:
  VTermScreenCell CellAt(int column, int row) const;

  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  std::function<void(std::string_view)> replies_;
  int rows_, columns_;
  int cursorColumn_ = 1, cursorRow_ = 1;
  bool cursorVisible_ = true;
  int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool cursorBlinks_ = true;
  int bells_ = 0;
};

}  // namespace support
