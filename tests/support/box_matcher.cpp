/*
 * Compares a rectangle of text cells with an expected box, and checks that the rest of the screen
 * is blank. Each source, the program's own screen or the terminal, is first wrapped in a function
 * that returns one cell with its glyph and PC colours. The comparisons are written once against
 * that function, and the public overloads only choose the wrapper. Columns and rows count from 1,
 * and both edges of a box belong to it.
 */
#include "support/box_matcher.h"

#include <functional>

#include "console/colours.h"
#include "console/cp866.h"

namespace support {
namespace {

struct ShownCell {
  char32_t glyph = U' ';
  int foreground = 0, background = 0;  // PC colours
};

using CellReader = std::function<ShownCell(int column, int row)>;

CellReader ReaderOf(const console::Screen& screen) {
  // Holds a reference and looks cells up only when called, so the screen must outlive the reader.
  return [&screen](int column, int row) {
    const console::Cell& cell = screen.At(column, row);
    return ShownCell{console::GlyphOf(cell.glyph), cell.foreground, cell.background};
  };
}

CellReader ReaderOf(const VtermSession& term) {
  // The PC and ANSI orders differ by swapping the same pairs, so the map turns either way.
  const auto pc = [](int ansi) { return ansi < 0 ? ansi : int{console::AnsiOf[ansi]}; };
  // A negative colour cannot index the table, so it passes through unchanged and matches no PC
  // colour.
  return [&term, pc](int column, int row) {
    const CellColours colours = term.Colours(column, row);
    return ShownCell{term.Glyph(column, row), pc(colours.foreground), pc(colours.background)};
  };
}

testing::AssertionResult ShowsBox(const CellReader& cellAt, const Box& box) {
  std::vector<std::string> shown;
  for (int row = box.y1; row <= box.y2; ++row) {
    std::string text;
    for (int column = box.x1; column <= box.x2; ++column) {
      const ShownCell cell = cellAt(column, row);
      const bool textShown = cell.glyph != U' ';  // a blank shows no text colour
      if ((textShown && cell.foreground != console::Black) || cell.background != box.background) {
        return testing::AssertionFailure() << "cell " << column << "," << row << " is "
                                           << cell.foreground << " on " << cell.background;
      }
      console::AppendUtf8(text, cell.glyph);
    }
    // A row of blanks gives npos, and npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    shown.push_back(std::move(text));
  }
  std::vector<std::string> wanted{""};
  wanted.insert(wanted.end(), box.lines.begin(), box.lines.end());
  // Rows below the last line must be blank: a five-row box with two lines expects "", both lines,
  // "" and "".
  wanted.resize(shown.size());
  if (shown == wanted) return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure();
  failure << "the box at " << box.x1 << "," << box.y1 << " shows\n";
  for (const std::string& row : shown) failure << row << "\n";
  return failure;
}

testing::AssertionResult BlankOutside(const CellReader& cellAt, const std::vector<Box>& boxes) {
  const auto inABox = [&](int column, int row) {
    for (const Box& box : boxes) {
      if (column >= box.x1 && column <= box.x2 && row >= box.y1 && row <= box.y2) return true;
    }
    return false;
  };
  for (int row = 1; row <= console::Rows; ++row) {
    for (int column = 1; column <= console::Columns; ++column) {
      const ShownCell cell = cellAt(column, row);
      // Only glyph and background count here, as a blank's text colour is not seen.
      if (inABox(column, row) || (cell.glyph == U' ' && cell.background == console::Black)) {
        continue;
      }
      return testing::AssertionFailure()
             << "cell " << column << "," << row << " is not a blank on black";
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace

Box AsShown(const console::Box& box) {
  // The shown background is one of eight colours, so 12 becomes 4.
  Box shown{box.window.x1, box.window.y1, box.window.x2, box.window.y2, box.background % 8, {}};
  for (std::string_view line : box.lines) {
    // Trailing blanks go because ShowsBox strips them from the rows it reads; an all-blank line
    // becomes empty.
    shown.lines.emplace_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  return shown;
}

testing::AssertionResult ShowsBox(const console::Screen& screen, const Box& box) {
  return ShowsBox(ReaderOf(screen), box);
}

testing::AssertionResult ShowsBox(const VtermSession& term, const Box& box) {
  return ShowsBox(ReaderOf(term), box);
}

testing::AssertionResult BlankOutside(const console::Screen& screen,
                                      const std::vector<Box>& boxes) {
  return BlankOutside(ReaderOf(screen), boxes);
}

testing::AssertionResult BlankOutside(const VtermSession& term, const std::vector<Box>& boxes) {
  return BlankOutside(ReaderOf(term), boxes);
}

}  // namespace support
