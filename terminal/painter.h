// Turns the screen model into terminal bytes, as few as it can: it keeps what it knows of the
// terminal between frames (the cells shown, the cursor's place and visibility, the colours) and
// sends only what changes. Runs of blanks are erased rather than written where the terminal erases
// in the current background, short gaps of unchanged cells are written over rather than jumped,
// colours are set only where they change. Where the terminal takes a cursor colour, the cursor is
// drawn in the text colour of the cell it is on.
#pragma once
#include <array>
#include <string>

#include "console/colours.h"
#include "console/screen.h"
#include "terminal/charset.h"

namespace terminal {

// What the painter knows of the terminal it paints on.
struct TerminalTraits {
  console::ColourMode colours = console::ColourMode::Indexed;
  bool colourCursor = false;   // it takes the cursor's colour (OSC 12)
  bool erasesInColour = true;  // an erase fills the cells with the current background (bce)
};

class Painter {
 public:
  // `charset` (the terminal's, for the glyphs) outlives the painter.
  explicit Painter(const Charset& charset = Utf8Charset(), TerminalTraits traits = {})
      : charset_(&charset), traits_(traits) {}

  // The bytes that bring the terminal from the last frame to `screen`, cursor placed and
  // visible, bells rung; empty when nothing changed. Takes the screen's pending bells.
  std::string Paint(console::Screen& screen);

  // The terminal's content, cursor and colours are unknown (cleared, resized, covered, written
  // by someone else): the next frame clears it and draws every cell.
  void Invalidate();

 private:
  void Clear(std::string& out);
  void PaintRow(const console::Screen& screen, int row, std::string& out);
  void MoveTo(std::string& out, int column, int row);
  void SetColours(std::string& out, int foreground, int background);
  void Put(std::string& out, const console::Cell& cell);
  std::string CursorColourChange(const console::Screen& screen);
  bool WritesOver(const console::Screen& screen, int row, int upTo) const;
  console::Cell& Shown(int column, int row) {
    return shown_[(row - 1) * console::Columns + column - 1];
  }
  const console::Cell& Shown(int column, int row) const {
    return shown_[(row - 1) * console::Columns + column - 1];
  }

  const Charset* charset_;
  TerminalTraits traits_;
  std::array<console::Cell, console::Columns * console::Rows> shown_{};
  bool valid_ = false;
  // The terminal's cursor: column 0 when unknown, Columns + 1 when it waits to wrap past the
  // last column (the next glyph would go to the next row).
  int column_ = 0, row_ = 0;
  bool cursorShown_ = false;               // known to be visible
  int foreground_ = -1, background_ = -1;  // -1: unknown
  int cursorColour_ = -1;                  // the PC colour the cursor was given, -1: unknown
};

// The SGR sequence that sets a PC colour pair from any state: indexed, colours 8..15 as the
// bright foregrounds (90..97) and backgrounds (100..107); or exact, as 24-bit colours.
void AppendSgr(std::string& out, int foreground, int background,
               console::ColourMode colours = console::ColourMode::Indexed);
void AppendCup(std::string& out, int column, int row);

}  // namespace terminal
