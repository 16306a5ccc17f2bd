// The 80 x 25 text screen as data: cells, the current window, cursor and colours.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace console {

inline constexpr int Columns = 80;
inline constexpr int Rows = 25;

// One character cell: a code page 866 byte and its colours (foreground 0..15, background 0..7).
struct Cell {
  uint8_t glyph = ' ';
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool operator==(const Cell&) const = default;
};

// A text written again and again (a row of a list as often as a paste brings rows): converted to
// screen bytes once, and kept as cells in the colours it was last written in, so that writing it
// again in them is a copy.
class ConstantText {
 public:
  explicit ConstantText(std::string_view utf8);

 private:
  friend class Screen;
  std::string bytes_;  // code page 866
  bool shows_ = true;  // no byte of it acts (moves the cursor, rings)
  mutable std::vector<Cell> inked_;
};

// Window-confined writing with wrap, scroll and the four acting control bytes
// (7 bell, 8 back a column, 10 down a row, 13 to the first column). Pure: no I/O.
// Columns and rows count from 1; GotoXY, WhereX and WhereY are relative to the window.
class Screen {
 public:
  Screen();

  void Window(int x1, int y1, int x2, int y2);  // a reversed or off-screen window is ignored
  void ClrScr();              // blanks the window in the current colours, homes the cursor
  void GotoXY(int x, int y);  // a place outside the window is ignored
  int WhereX() const;
  int WhereY() const;
  void TextColor(int colour);       // 0..15
  void TextBackground(int colour);  // kept mod 8

  // Text is UTF-8 in the source and becomes code page 866 bytes on the screen;
  // a width pads with leading blanks and never cuts.
  void Write(std::string_view utf8, int width = 0);
  void Write(long long number, int width = 0);
  void WriteLn(std::string_view utf8 = {});
  void Write(const ConstantText& text);
  void WriteLn(const ConstantText& text);
  void WriteByte(uint8_t byte);
  void WriteBytes(std::string_view cp866);

  // Screen coordinates from 1.
  const Cell& At(int column, int row) const;
  int CursorColumn() const { return cursorX_; }
  int CursorRow() const { return cursorY_; }
  int WindowLeft() const { return x1_; }
  int WindowTop() const { return y1_; }
  int WindowRight() const { return x2_; }
  int WindowBottom() const { return y2_; }
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }

  // How often the window has scrolled up a row, ever: lets a caller follow a row that moved.
  int Scrolls() const { return scrolls_; }

  // Bells rung since the last call; the terminal rings them when it shows the screen.
  int TakeBells();

  // Every cell blank on black, as the text screen is after graphics mode; window,
  // colours and cursor stay.
  void Blank();

 private:
  void LineFeed();
  void Advance(size_t cells);
  size_t IndexOf(int column, int row) const;
  void Straighten();
  Cell& CellAt(int column, int row);

  std::array<Cell, Columns * Rows> cells_{};
  int x1_ = 1, y1_ = 1, x2_ = Columns, y2_ = Rows;
  int cursorX_ = 1, cursorY_ = 1;  // screen coordinates
  uint8_t foreground_ = 7, background_ = 0;
  int bells_ = 0;
  int scrolls_ = 0;
  // A scroll moves no cells: the window's rows turn round it, each kept this many rows further
  // down than it shows (counted round the window), until the window changes.
  int turned_ = 0;
};

}  // namespace console
