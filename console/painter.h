// Turns the screen model into terminal bytes: only the cells that changed since the last frame,
// one cursor move per run of changed cells, colour changes only where the colours change.
#pragma once
#include <string>

#include "console/colours.h"
#include "console/screen.h"

namespace console {

class Painter {
 public:
  explicit Painter(bool utf8 = true, ColourMode colours = ColourMode::Indexed)
      : utf8_(utf8), colours_(colours) {}

  // The bytes that bring the terminal from the last frame to `screen`, cursor placed and
  // visible, bells rung; empty when nothing changed. Takes the screen's pending bells.
  std::string Paint(Screen& screen);

  // The terminal's content is unknown (cleared, resized, covered): the next frame draws every cell.
  void Invalidate() { valid_ = false; }

 private:
  void AppendChangedCells(const Screen& screen, std::string& out) const;

  bool utf8_;
  ColourMode colours_;
  Screen shown_{};
  bool valid_ = false;
  int cursorColumn_ = -1, cursorRow_ = -1;
};

// The SGR sequence for a PC colour pair: indexed, colours 8..15 as the bright foregrounds
// (90..97) and backgrounds (100..107); or exact, as 24-bit colours.
void AppendSgr(std::string& out, int foreground, int background,
               ColourMode colours = ColourMode::Indexed);
void AppendCup(std::string& out, int column, int row);

}  // namespace console
