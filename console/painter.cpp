/*
 * Builds each frame as a string of escape sequences by comparing the screen with the copy kept
 * from the last frame. Paint collects changed cells and bells, adds the cursor placement, then
 * stores screen and cursor for the next comparison. After Invalidate the copy is ignored, so the
 * terminal is cleared and fully redrawn.
 */
#include "console/painter.h"

#include "console/cp866.h"

namespace console {
namespace {

void AppendGlyph(std::string& out, uint8_t byte, bool utf8) {
  char32_t glyph = GlyphOf(byte);
  // Without UTF-8 a glyph outside 0x20..0x7e becomes one '?', so the cell still fills one column.
  if (utf8)
    AppendUtf8(out, glyph);
  else
    out += glyph < 0x7f && glyph >= 0x20 ? static_cast<char>(glyph) : '?';
}

}  // namespace

void AppendSgr(std::string& out, int foreground, int background, ColourMode colours) {
  if (colours == ColourMode::Exact) {
    const Rgb& fg = PcPalette[foreground & 15];
    const Rgb& bg = PcPalette[background & 15];
    out += "\x1b[0;38;2;" + std::to_string(fg.r) + ';' + std::to_string(fg.g) + ';' +
           std::to_string(fg.b) + ";48;2;" + std::to_string(bg.r) + ';' + std::to_string(bg.g) +
           ';' + std::to_string(bg.b) + 'm';
    return;
  }
  // The leading 0 resets earlier attributes; foreground 12 gives 90 + AnsiOf[4].
  out += "\x1b[0;";
  out += std::to_string((foreground < 8 ? 30 : 90) + AnsiOf[foreground & 7]);
  out += ';';
  out += std::to_string((background < 8 ? 40 : 100) + AnsiOf[background & 7]);
  out += 'm';
}

void AppendCup(std::string& out, int column, int row) {
  out += "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

std::string Painter::Paint(Screen& screen) {
  std::string cells = valid_ ? std::string() : std::string("\x1b[0m\x1b[H\x1b[2J");
  AppendChangedCells(screen, cells);
  for (int bells = screen.TakeBells(); bells > 0; --bells) cells += '\a';
  // An invalid frame never returns here: its cells already hold the clear sequence.
  if (cells.empty() && cursorColumn_ == screen.CursorColumn() && cursorRow_ == screen.CursorRow())
    return {};
  std::string frame = cells.empty() ? std::string() : "\x1b[?25l" + cells;
  AppendCup(frame, screen.CursorColumn(), screen.CursorRow());
  frame += "\x1b[?25h";
  cursorColumn_ = screen.CursorColumn();
  cursorRow_ = screen.CursorRow();
  // Copied only after the comparison, which needs the old cells.
  shown_ = screen;
  valid_ = true;
  return frame;
}

void Painter::AppendChangedCells(const Screen& screen, std::string& out) const {
  // Forgotten between frames, so the first changed cell sets its colours.
  bool sgrKnown = false;
  Cell sgr{};
  for (int row = 1; row <= Rows; ++row) {
    int nextColumn = -1;  // where the terminal's cursor stands after the last glyph on this row
    for (int column = 1; column <= Columns; ++column) {
      const Cell& cell = screen.At(column, row);
      if (valid_ && cell == shown_.At(column, row)) continue;
      // Changes at columns 5, 6 and 9 move the cursor to 5 and 9 only.
      if (column != nextColumn) AppendCup(out, column, row);
      if (!sgrKnown || sgr.foreground != cell.foreground || sgr.background != cell.background) {
        AppendSgr(out, cell.foreground, cell.background, colours_);
        sgr = cell;
        sgrKnown = true;
      }
      AppendGlyph(out, cell.glyph, utf8_);
      nextColumn = column + 1;  // past the last column the terminal waits to wrap: the next row moves explicitly
    }
  }
}

}  // namespace console
