// The text screen as cells: window-confined writing with wrap, scroll and control bytes.
#include "console/screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "console/cp866.h"

namespace console {
namespace {

size_t Index(int column, int row) {
  return static_cast<size_t>((row - 1) * Columns + (column - 1));
}

// The bytes that act rather than show: bell, back a column, down a row, to the first column.
bool Acts(uint8_t byte) {
  constexpr unsigned Acting = 1u << 7 | 1u << 8 | 1u << 10 | 1u << 13;
  return byte < 14 && (Acting >> byte & 1u) != 0;
}

}  // namespace

ConstantText::ConstantText(std::string_view utf8) : bytes_(ToCp866(utf8)) {
  shows_ = std::none_of(bytes_.begin(), bytes_.end(),
                        [](char byte) { return Acts(static_cast<uint8_t>(byte)); });
}

Screen::Screen() = default;

void Screen::Window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > Columns || y2 > Rows || x1 > x2 || y1 > y2) return;
  Straighten();
  x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
  cursorX_ = x1_, cursorY_ = y1_;
}

void Screen::ClrScr() {
  turned_ = 0;  // every row of the window the same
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
  if (width > 0) {
    const std::string bytes = ToCp866(utf8);
    for (int pad = width - static_cast<int>(bytes.size()); pad > 0; --pad) WriteByte(' ');
    return WriteBytes(bytes);
  }
  // Converted a piece at a time on the stack: ASCII is its own screen byte.
  std::array<char, 256> piece;
  while (!utf8.empty()) {
    size_t n = 0;
    for (; n < piece.size() && !utf8.empty(); ++n) {
      if (static_cast<uint8_t>(utf8[0]) < 0x80) {
        piece[n] = utf8[0];
        utf8.remove_prefix(1);
        continue;
      }
      const Cp866Char next = FirstCp866(utf8);
      piece[n] = static_cast<char>(next.byte);
      utf8.remove_prefix(next.length);
    }
    WriteBytes(std::string_view(piece.data(), n));
  }
}

void Screen::Write(const ConstantText& text) {
  if (!text.shows_) return WriteBytes(text.bytes_);
  const Cell ink{' ', foreground_, background_};
  if (text.inked_.empty() || text.inked_[0].foreground != ink.foreground ||
      text.inked_[0].background != ink.background) {
    text.inked_.assign(text.bytes_.size(), ink);
    for (size_t i = 0; i < text.bytes_.size(); ++i)
      text.inked_[i].glyph = static_cast<uint8_t>(text.bytes_[i]);
  }
  for (size_t at = 0; at < text.inked_.size();) {
    const size_t run = std::min(text.inked_.size() - at, static_cast<size_t>(x2_ - cursorX_ + 1));
    std::copy_n(text.inked_.begin() + static_cast<std::ptrdiff_t>(at), run,
                &CellAt(cursorX_, cursorY_));
    at += run;
    Advance(run);
  }
}

void Screen::WriteLn(const ConstantText& text) {
  Write(text);
  WriteByte(13);
  WriteByte(10);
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

// A run of bytes that only show, as far as the window's row reaches, goes straight into the cells.
void Screen::WriteBytes(std::string_view cp866) {
  for (size_t at = 0; at < cp866.size();) {
    if (Acts(static_cast<uint8_t>(cp866[at]))) {
      WriteByte(static_cast<uint8_t>(cp866[at++]));
      continue;
    }
    const size_t end = std::min(cp866.size(), at + static_cast<size_t>(x2_ - cursorX_ + 1));
    Cell* cell = &CellAt(cursorX_, cursorY_);
    const Cell ink{' ', foreground_, background_};  // held apart from the cells written
    const size_t start = at;
    for (; at < end && !Acts(static_cast<uint8_t>(cp866[at])); ++at, ++cell) {
      *cell = ink;
      cell->glyph = static_cast<uint8_t>(cp866[at]);
    }
    Advance(at - start);
  }
}

// The cursor past cells just written on its row; past the window's edge it wraps at once, as
// after a single byte.
void Screen::Advance(size_t cells) {
  cursorX_ += static_cast<int>(cells);
  if (cursorX_ > x2_) {
    cursorX_ = x1_;
    LineFeed();
  }
}

const Cell& Screen::At(int column, int row) const { return cells_[IndexOf(column, row)]; }

int Screen::TakeBells() { return std::exchange(bells_, 0); }

void Screen::Blank() {
  turned_ = 0;
  cells_.fill(Cell{' ', 7, 0});
}

// One row down; below the window's last row the window scrolls up and its new last row is
// blank in the current colours.
void Screen::LineFeed() {
  if (cursorY_ < y2_) {
    ++cursorY_;
    return;
  }
  ++scrolls_;
  turned_ = (turned_ + 1) % (y2_ - y1_ + 1);
  std::fill_n(&CellAt(x1_, y2_), x2_ - x1_ + 1, Cell{' ', foreground_, background_});
}

// Inside a turned window a row is kept `turned_` rows further down, counted round the window.
size_t Screen::IndexOf(int column, int row) const {
  if (turned_ != 0 && column >= x1_ && column <= x2_ && row >= y1_ && row <= y2_)
    row = y1_ + (row - y1_ + turned_) % (y2_ - y1_ + 1);
  return Index(column, row);
}

// Every row of the window back where it belongs.
void Screen::Straighten() {
  if (turned_ == 0) return;
  const std::array<Cell, Columns* Rows> turned = cells_;
  for (int row = y1_; row <= y2_; ++row)
    std::copy_n(&turned[IndexOf(x1_, row)], x2_ - x1_ + 1, &cells_[Index(x1_, row)]);
  turned_ = 0;
}

Cell& Screen::CellAt(int column, int row) { return cells_[IndexOf(column, row)]; }

}  // namespace console
