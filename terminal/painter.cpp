#include "terminal/painter.h"

#include <cstdio>
#include <cstdlib>

#include "console/colours.h"
#include "terminal/sequences.h"

namespace terminal {

using namespace console;  // the text screen: its cells, keys and colours
namespace {

// Blanks wider than this are erased (ECH, then a move past them) rather than written. Erases stay
// within the screen's 80 columns: an erase to the end of the line would colour the cells right of
// the screen in a wider window.
constexpr int ErasedBlanks = 8;
// Changed blanks up to the end of a row worth an erase (no move past them follows).
constexpr int ErasedToEnd = 3;
// A frame that draws no more than this reaches the terminal in one piece: the cursor is not
// hidden while it is drawn (no one sees it run about).
constexpr size_t UnseenBytes = 64;

bool Blank(const Cell& cell) { return cell.glyph == ' ' || cell.glyph == 0; }

// A cell in the terminal's own colours, as a clear leaves them: no screen cell is one.
constexpr Cell Unpainted{' ', 0xff, 0xff};

// The SGR parameters of a colour: an ANSI index (30..37, 90..97; 10 more for a background), or
// the exact PC colour in 24 bits (38;2;r;g;b, 48 for a background).
std::string ColourCode(int colour, bool background, ColourMode colours) {
  if (colours == ColourMode::Exact) {
    const Rgb& rgb = PcPalette[colour & 15];
    return (background ? "48;2;" : "38;2;") + std::to_string(rgb.r) + ';' + std::to_string(rgb.g) +
           ';' + std::to_string(rgb.b);
  }
  const int ansi = AnsiOf[colour & 15];
  return std::to_string((ansi < 8 ? 30 + ansi : 90 + ansi - 8) + (background ? 10 : 0));
}

// The bytes of "ESC [ n <final>", a cursor move by n.
size_t MoveCost(int n) { return n == 1 ? 3 : 3 + std::to_string(n).size(); }

void AppendMove(std::string& out, int n, char final) {
  out += seq::Csi;
  if (n != 1) out += std::to_string(n);
  out += final;
}

}  // namespace

void AppendSgr(std::string& out, int foreground, int background, ColourMode colours) {
  out += seq::Csi;
  out += "0;" + ColourCode(foreground, false, colours) + ';' +
         ColourCode(background, true, colours) + 'm';
}

void AppendCup(std::string& out, int column, int row) {
  out += seq::Csi;
  out += std::to_string(row) + ';' + std::to_string(column) + 'H';
}

void Painter::Invalidate() {
  valid_ = false;
  column_ = row_ = 0;
  cursorShown_ = false;
  foreground_ = background_ = -1;
  cursorColour_ = -1;
}

std::string Painter::Paint(Screen& screen) {
  std::string body;
  if (!valid_) Clear(body);
  for (int row = 1; row <= Rows; ++row) PaintRow(screen, row, body);
  for (int bells = screen.TakeBells(); bells > 0; --bells) body += '\a';
  const size_t drawn = body.size();
  MoveTo(body, screen.CursorColumn(), screen.CursorRow());
  const std::string colour = CursorColourChange(screen);
  if (body.empty() && colour.empty() && cursorShown_) return body;
  // Drawing much and then jumping away: the cursor is hidden meanwhile, not seen running about.
  // A short frame (a Backspace's) and one that ends where the cursor belongs (an echo) need
  // neither.
  const bool hide = drawn > UnseenBytes && body.size() > drawn;
  // The colours the next writing uses, set now: a typed character's echo is then the character.
  if (drawn > 0) SetColours(body, screen.Foreground(), screen.Background());
  std::string frame(hide ? seq::HideCursor : std::string_view());
  frame += body;
  frame += colour;
  if (hide || !cursorShown_) frame += seq::ShowCursor;
  cursorShown_ = true;
  return frame;
}

// The whole window cleared in the terminal's own colours, which the cells outside the screen keep
// in a larger window; every cell of the screen is painted after.
void Painter::Clear(std::string& out) {
  out += seq::ResetColours;
  out += seq::ClearScreen;
  foreground_ = background_ = -1;
  column_ = row_ = 1;
  shown_.fill(Unpainted);
  valid_ = true;
}

void Painter::PaintRow(const Screen& screen, int row, std::string& out) {
  for (int column = 1; column <= Columns;) {
    const Cell& cell = screen.At(column, row);
    if (cell == Shown(column, row)) {
      ++column;
      continue;
    }
    if (Blank(cell) && traits_.erasesInColour) {
      int end = column, changed = 0;
      for (; end <= Columns && screen.At(end, row) == cell; ++end)
        changed += screen.At(end, row) == Shown(end, row) ? 0 : 1;
      const bool toEnd = end > Columns;
      if (changed >= (toEnd ? ErasedToEnd : ErasedBlanks)) {
        MoveTo(out, column, row);
        SetColours(out, cell.foreground, cell.background);
        AppendMove(out, end - column, 'X');  // the cursor stays where it is
        for (; column < end; ++column) Shown(column, row) = screen.At(column, row);
        continue;
      }
    }
    if (row_ == row && column_ >= 1 && column_ < column && WritesOver(screen, row, column)) {
      for (int gap = column_; gap < column; ++gap) Put(out, screen.At(gap, row));
    } else {
      MoveTo(out, column, row);
    }
    Put(out, cell);
    Shown(column, row) = cell;
    ++column;
  }
}

// The cells from the cursor up to `upTo` (unchanged ones) are cheaper written again than jumped.
bool Painter::WritesOver(const Screen& screen, int row, int upTo) const {
  size_t bytes = 0;
  for (int column = column_; column < upTo; ++column) {
    const Cell& cell = screen.At(column, row);
    if (cell.background != background_ || cell.foreground != foreground_) return false;
    bytes += charset_->glyphBytes[cell.glyph].size();
  }
  return bytes <= MoveCost(upTo - column_);
}

// The shortest move there: along the row or the column, a carriage return (and a line feed to
// the next row), or a full cursor position.
void Painter::MoveTo(std::string& out, int column, int row) {
  if (column == column_ && row == row_) return;
  const bool onRow = row == row_ && column_ >= 1 && column_ <= Columns;
  if (onRow && column > column_) {
    AppendMove(out, column - column_, 'C');
  } else if (row == row_ && column_ >= 2 && column_ <= Columns && column == column_ - 1) {
    out += '\b';
  } else if (row == row_ && column_ >= 1 && column == 1) {
    out += '\r';
  } else if (onRow) {
    AppendMove(out, column_ - column, 'D');
  } else if (row == row_ + 1 && row_ >= 1 && column_ >= 1 && column == 1) {
    out += "\r\n";
  } else if (column == column_ && row_ >= 1) {  // straight up or down
    AppendMove(out, std::abs(row - row_), row > row_ ? 'B' : 'A');
  } else {
    AppendCup(out, column, row);
  }
  column_ = column;
  row_ = row;
}

// Only the colours that differ; from an unknown state all attributes are reset too.
void Painter::SetColours(std::string& out, int foreground, int background) {
  if (foreground == foreground_ && background == background_) return;
  const bool unknown = foreground_ < 0 || background_ < 0;
  const bool newForeground = unknown || foreground != foreground_;
  const bool newBackground = unknown || background != background_;
  out += seq::Csi;
  if (unknown) out += "0;";
  if (newForeground) out += ColourCode(foreground, false, traits_.colours);
  if (newForeground && newBackground) out += ';';
  if (newBackground) out += ColourCode(background, true, traits_.colours);
  out += 'm';
  foreground_ = foreground;
  background_ = background;
}

// OSC 12 with the text colour of the cell under the cursor, when the cursor has another colour.
std::string Painter::CursorColourChange(const Screen& screen) {
  const int column = screen.CursorColumn(), row = screen.CursorRow();
  if (!traits_.colourCursor || column < 1 || column > Columns || row < 1 || row > Rows) return {};
  const int colour = screen.At(column, row).foreground & 15;
  if (colour == cursorColour_) return {};
  cursorColour_ = colour;
  const Rgb& rgb = PcPalette[colour];
  char rgbText[16];
  std::snprintf(rgbText, sizeof rgbText, "rgb:%02x/%02x/%02x", rgb.r, rgb.g, rgb.b);
  return std::string(seq::CursorColour) + rgbText + std::string(seq::St);
}

// A glyph at the cursor, which moves on (past the last column it waits to wrap).
void Painter::Put(std::string& out, const Cell& cell) {
  SetColours(out, cell.foreground, cell.background);
  out += charset_->glyphBytes[cell.glyph];
  ++column_;
}

}  // namespace terminal
