// The text screen as cells: window-confined writing with wrap, scroll and control bytes.
#include "console/screen.h"

#include <string>
#include <utility>

#include "console/cp866.h"

namespace console {
namespace {

size_t Index(int column, int row) {
  return static_cast<size_t>((row - 1) * Columns + (column - 1));
}

}  // namespace

Screen::Screen() = default;

void Screen::Window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > Columns || y2 > Rows || x1 > x2 || y1 > y2) return;
  x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
  cursorX_ = x1_, cursorY_ = y1_;
}

void Screen::ClrScr() {
  const Cell blank{' ', foreground_, background_};
  for (int row = y1_; row <= y2_; ++row) {
    for (int column = x1_; column <= x2_; ++column) CellAt(column, row) = blank;
  }
  cursorX_ = x1_, cursorY_ = y1_;
}

void Screen::GotoXY(int x, int y) {
  if (x < 1 || y < 1 || x > x2_ - x1_ + 1 || y > y2_ - y1_ + 1) return;
  cursorX_ = x1_ + x - 1, cursorY_ = y1_ + y - 1;
}

int Screen::WhereX() const { return cursorX_ - x1_ + 1; }
int Screen::WhereY() const { return cursorY_ - y1_ + 1; }

void Screen::TextColor(int colour) { foreground_ = static_cast<uint8_t>(colour & 15); }
void Screen::TextBackground(int colour) { background_ = static_cast<uint8_t>(colour & 7); }

void Screen::Write(std::string_view utf8, int width) {
  const std::string bytes = ToCp866(utf8);
  for (int pad = width - static_cast<int>(bytes.size()); pad > 0; --pad) WriteByte(' ');
  WriteBytes(bytes);
}

void Screen::Write(long long number, int width) { Write(std::to_string(number), width); }

void Screen::WriteLn(std::string_view utf8) {
  Write(utf8);
  WriteByte(13);
  WriteByte(10);
}

void Screen::WriteByte(uint8_t byte) {
  switch (byte) {
    case 7: ++bells_; break;
    case 8:
      if (cursorX_ > x1_) --cursorX_;
      break;
    case 10: LineFeed(); break;
    case 13: cursorX_ = x1_; break;
    default:
      CellAt(cursorX_, cursorY_) = Cell{byte, foreground_, background_};
      if (++cursorX_ > x2_) {  // wrap at once, not at the next character
        cursorX_ = x1_;
        LineFeed();
      }
  }
}

void Screen::WriteBytes(std::string_view cp866) {
  for (char byte : cp866) WriteByte(static_cast<uint8_t>(byte));
}

const Cell& Screen::At(int column, int row) const { return cells_[Index(column, row)]; }

int Screen::TakeBells() { return std::exchange(bells_, 0); }

void Screen::Blank() { cells_.fill(Cell{' ', 7, 0}); }

// One row down; below the window's last row the window scrolls up and its new last row is
// blank in the current colours.
void Screen::LineFeed() {
  if (cursorY_ < y2_) {
    ++cursorY_;
    return;
  }
  ++scrolls_;
  for (int row = y1_; row < y2_; ++row) {
    for (int column = x1_; column <= x2_; ++column) CellAt(column, row) = CellAt(column, row + 1);
  }
  for (int column = x1_; column <= x2_; ++column)
    CellAt(column, y2_) = Cell{' ', foreground_, background_};
}

Cell& Screen::CellAt(int column, int row) { return cells_[Index(column, row)]; }

}  // namespace console
