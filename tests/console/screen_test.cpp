/*
 * Drives a Screen through its public calls and reads the result back as row texts, colour sets and
 * cursor positions. Two coordinate systems meet here: GotoXY, WhereX and WhereY count from the
 * window's top left corner, while Window, CursorColumn, CursorRow and the reading helpers count
 * from the screen's. Tests that need wrapping or scrolling start from a fixture whose window is
 * small enough to fill with a few characters. Colour pairs are foreground first, then background.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"

namespace console {
namespace {

using support::Colours;
using support::ColoursIn;
using support::RowText;
using support::RowTexts;

struct Cursor {
  int x, y;
  bool operator==(const Cursor&) const = default;
};
Cursor Where(const Screen& screen) { return {screen.WhereX(), screen.WhereY()}; }
// Lets gtest print a readable position when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Cursor& c) { return out << c.x << "," << c.y; }

// A screen with a 5 x 3 window at columns 11..15, rows 4..6, black on green.
class SmallWindow : public testing::Test {
 protected:
  // The order matters: ClrScr fills the window current at the call, in the colours current at the
  // call.
  SmallWindow() {
    screen.Window(11, 4, 15, 6);
    screen.TextColor(0);
    screen.TextBackground(2);
    screen.ClrScr();
  }
  Screen screen;
};

TEST(Screen, StartsBlankWithTheWholeScreenAsWindow) {
  const Screen screen;
  // A set with a single pair means that every cell of the rectangle has these colours.
  EXPECT_EQ(ColoursIn(screen, 1, 1, Columns, Rows), (std::set<Colours>{{7, 0}}));
  EXPECT_EQ(RowTexts(screen, 1, Rows), std::vector<std::string>(Rows));
  EXPECT_EQ(Where(screen), (Cursor{1, 1}));
  EXPECT_EQ(screen.WindowRight(), Columns);
  EXPECT_EQ(screen.WindowBottom(), Rows);
}

TEST(Screen, WindowHomesTheCursorAndBadWindowsAreIgnored) {
  Screen screen;
  screen.Window(21, 8, 59, 13);
  EXPECT_EQ(screen.CursorColumn(), 21);
  EXPECT_EQ(screen.CursorRow(), 8);
  // Moves off the home position, so that a rejected window which still homed the cursor would be
  // noticed.
  screen.GotoXY(3, 2);
  // In turn: left beyond right, top beyond bottom, column 0, row 0, right beyond 80, bottom beyond
  // 25, and a single column wholly off the screen.
  const struct {
    int x1, y1, x2, y2;
  } ignored[] = {{30, 8, 29, 13}, {21, 14, 59, 13}, {0, 1, 10, 10}, {1, 0, 10, 10},
                 {1, 1, 81, 10},  {1, 1, 10, 26},   {81, 1, 81, 1}};
  for (const auto& w : ignored) {
    screen.Window(w.x1, w.y1, w.x2, w.y2);
    EXPECT_EQ(screen.WindowLeft(), 21);
    EXPECT_EQ(screen.WindowTop(), 8);
    EXPECT_EQ(screen.WindowRight(), 59);
    EXPECT_EQ(screen.WindowBottom(), 13);
    EXPECT_EQ(Where(screen), (Cursor{3, 2})) << w.x1 << "," << w.y1 << "," << w.x2 << "," << w.y2;
  }
  // The smallest window, one cell in the last corner, is still valid.
  screen.Window(80, 25, 80, 25);
  EXPECT_EQ(screen.CursorColumn(), 80);
  EXPECT_EQ(screen.CursorRow(), 25);
}

TEST(Screen, GotoXYIsWindowRelativeAndIgnoredOutside) {
  Screen screen;
  screen.Window(10, 5, 30, 10);  // 21 x 6
  screen.GotoXY(4, 3);
  EXPECT_EQ(Where(screen), (Cursor{4, 3}));
  // 10 + 4 - 1 = 13, and for the row 5 + 3 - 1 = 7.
  EXPECT_EQ(screen.CursorColumn(), 13);
  EXPECT_EQ(screen.CursorRow(), 7);
  // The window is the limit, not the screen: row 11 would be screen row 15, which exists, yet the
  // move is ignored.
  for (Cursor outside :
       {Cursor{1, 11}, Cursor{1, 7}, Cursor{22, 1}, Cursor{0, 1}, Cursor{1, 0}, Cursor{-1, -1}}) {
    screen.GotoXY(outside.x, outside.y);
    EXPECT_EQ(Where(screen), (Cursor{4, 3})) << outside;
  }
  screen.GotoXY(21, 6);
  EXPECT_EQ(Where(screen), (Cursor{21, 6}));
}

TEST_F(SmallWindow, ClrScrFillsOnlyTheWindowInTheCurrentColours) {
  EXPECT_EQ(ColoursIn(screen, 11, 4, 15, 6), (std::set<Colours>{{0, 2}}));
  // The strips above, left, right and below must keep the starting colours; columns 10 and 16
  // touch the window's edges.
  EXPECT_EQ(ColoursIn(screen, 1, 1, Columns, 3), (std::set<Colours>{{7, 0}}));
  EXPECT_EQ(ColoursIn(screen, 10, 4, 10, 6), (std::set<Colours>{{7, 0}}));
  EXPECT_EQ(ColoursIn(screen, 16, 4, 16, 6), (std::set<Colours>{{7, 0}}));
  EXPECT_EQ(ColoursIn(screen, 1, 7, Columns, Rows), (std::set<Colours>{{7, 0}}));
}

TEST_F(SmallWindow, WritingWrapsAtOnceAndScrollsInTheCurrentColours) {
  screen.Write("abcde");
  EXPECT_EQ(Where(screen), (Cursor{1, 2}));  // wrapped before the next character
  // Nine more characters fill row 2 and four cells of row 3, leaving the cursor on the last cell
  // without a scroll.
  screen.Write("fghijklmn");
  EXPECT_EQ(RowTexts(screen, 4, 6, 11, 15), (std::vector<std::string>{"abcde", "fghij", "klmn"}));
  // Changed before the scroll, so the row that comes in shows which background it was filled with.
  screen.TextBackground(4);
  screen.Write("o");  // the last cell: the window scrolls at once
  EXPECT_EQ(RowTexts(screen, 4, 6, 11, 15), (std::vector<std::string>{"fghij", "klmno", ""}));
  EXPECT_EQ(Where(screen), (Cursor{1, 3}));
  EXPECT_EQ(ColoursIn(screen, 11, 6, 15, 6), (std::set<Colours>{{0, 4}}));
  EXPECT_EQ(ColoursIn(screen, 1, 1, Columns, 3), (std::set<Colours>{{7, 0}}));
  EXPECT_EQ(ColoursIn(screen, 16, 4, Columns, Rows), (std::set<Colours>{{7, 0}}));
}

// Scrolled many times, the window's rows stay where they show, also once another window is set.
TEST_F(SmallWindow, ScrolledRowsStayInPlaceWhenTheWindowChanges) {
  for (int line = 1; line <= 9; ++line) screen.WriteLn("a" + std::to_string(line));
  EXPECT_EQ(RowTexts(screen, 4, 6, 11, 15), (std::vector<std::string>{"a8", "a9", ""}));
  screen.Window(1, 1, Columns, Rows);
  EXPECT_EQ(RowTexts(screen, 4, 6, 11, 15), (std::vector<std::string>{"a8", "a9", ""}));
  EXPECT_EQ(ColoursIn(screen, 11, 4, 15, 6), (std::set<Colours>{{0, 2}}));
  EXPECT_EQ(ColoursIn(screen, 16, 4, Columns, 6), (std::set<Colours>{{7, 0}}));
}

// A constant text, written again and again in changing colours, wrapping and scrolling, leaves
// the cells and the cursor as its text written each time does.
TEST_F(SmallWindow, AConstantTextWritesAsItsTextDoes) {
  // Five characters, exactly the window's width, so each write wraps by itself; WriteLn then moves
  // down one more row.
  const std::string_view text = "│ряд│";
  const ConstantText constant(text);
  // The copy starts with the same window, colours and cells, so later differences come from the
  // writes alone.
  Screen expected = screen;
  for (int colour = 0; colour < 7; ++colour) {
    // The colours run 15, 1, 1, 15, 1, 1, 15: the constant is written both after a change and
    // again in the same colour.
    for (Screen* written : {&screen, &expected}) written->TextColor(colour % 3 == 0 ? 15 : 1);
    screen.WriteLn(constant);
    screen.Write(constant);
    expected.WriteLn(text);
    expected.Write(text);
  }
  EXPECT_EQ(RowTexts(screen, 1, Rows), RowTexts(expected, 1, Rows));
  // Row texts carry no colours, so the window is also compared cell by cell.
  for (int row = 4; row <= 6; ++row)
    for (int column = 11; column <= 15; ++column)
      EXPECT_EQ(screen.At(column, row), expected.At(column, row)) << column << "," << row;
  EXPECT_EQ(Where(screen), Where(expected));
}

TEST_F(SmallWindow, FourControlBytesActAndTheOthersShowTheirGlyphs) {
  screen.Write("ab\r");
  EXPECT_EQ(Where(screen), (Cursor{1, 1}));
  // Backspace stops at column 1: x lands on the a, and the y below leaves the cursor in column 3.
  screen.Write("\b\bx\a\a");
  EXPECT_EQ(screen.TakeBells(), 2);
  // Taking the bells resets their count.
  EXPECT_EQ(screen.TakeBells(), 0);
  screen.Write("y\n");
  EXPECT_EQ(Where(screen), (Cursor{3, 2}));  // a line feed keeps the column
  screen.Write("\n\n");
  EXPECT_EQ(Where(screen), (Cursor{3, 3}));  // and scrolls at the last row
  EXPECT_EQ(RowText(screen, 4, 11, 15), "     ");
  screen.GotoXY(1, 1);
  // The explicit length keeps the leading zero byte, which would otherwise end the string. Five
  // glyphs fill the row, so the cursor wraps.
  screen.WriteBytes(std::string("\0\x10\x1b\t\xfe", 5));
  EXPECT_EQ(RowText(screen, 4, 11, 15), " ►←○■");
  EXPECT_EQ(Where(screen), (Cursor{1, 2}));
}

TEST(Screen, FieldWidthsPadWithLeadingBlanksAndNeverCut) {
  // Width counts characters, not bytes: "Да" is four bytes long but still gets two blanks at width
  // 4.
  const struct {
    std::string_view text;
    int width;
    std::string_view shown;
  } cases[] = {
      {"ab", 5, "   ab"}, {"abcdef", 3, "abcdef"}, {"", 15, "               "},
      {"Да", 4, "  Да"},  {"═", 0, "═"},
  };
  for (const auto& c : cases) {
    Screen screen;
    screen.Write(c.text, c.width);
    // The bar marks where the field ends, as RowTexts drops trailing blanks.
    screen.Write("|");
    EXPECT_EQ(support::RowTexts(screen, 1, 1)[0], std::string(c.shown) + "|")
        << c.text << " width " << c.width;
  }
  Screen screen;
  screen.Write(7LL, 3);
  screen.Write(-42LL);
  screen.Write(65537LL, 2);
  EXPECT_EQ(RowTexts(screen, 1, 1)[0], "  7-4265537");
}

TEST(Screen, WriteLnEndsWithCarriageReturnAndLineFeed) {
  Screen screen;
  screen.Window(5, 2, 20, 4);
  screen.GotoXY(3, 1);
  screen.WriteLn("ab");
  EXPECT_EQ(Where(screen), (Cursor{1, 2}));
  screen.WriteLn();
  EXPECT_EQ(Where(screen), (Cursor{1, 3}));
  // Window column 3 is screen column 5 + 3 - 1 = 7.
  EXPECT_EQ(RowText(screen, 2, 7, 8), "ab");
}

TEST(Screen, ColoursAreKeptAsTheyShow) {
  Screen screen;
  // A foreground keeps all of 0 to 15, a background only 0 to 7: 14 becomes 14 - 8 = 6.
  const struct {
    int colour, foreground, background;
  } cases[] = {{14, 14, 6}, {15, 15, 7}, {8, 8, 0}, {7, 7, 7}, {2, 2, 2}};
  for (const auto& c : cases) {
    screen.TextColor(c.colour);
    screen.TextBackground(c.colour);
    EXPECT_EQ(screen.Foreground(), c.foreground);
    EXPECT_EQ(screen.Background(), c.background) << "background " << c.colour;
  }
}

// Unlike ClrScr, Blank reaches beyond the window and uses the starting colours, not the current
// ones; window, cursor and current colours survive it.
TEST_F(SmallWindow, BlankClearsEveryCellAndKeepsTheRest) {
  screen.TextColor(14);
  screen.Write("ab");
  screen.Blank();
  EXPECT_EQ(ColoursIn(screen, 1, 1, Columns, Rows), (std::set<Colours>{{7, 0}}));
  EXPECT_EQ(RowTexts(screen, 1, Rows), std::vector<std::string>(Rows));
  EXPECT_EQ(Where(screen), (Cursor{3, 1}));
  EXPECT_EQ(screen.WindowLeft(), 11);
  EXPECT_EQ(screen.Foreground(), 14);
  EXPECT_EQ(screen.Background(), 2);
}

}  // namespace
}  // namespace console
