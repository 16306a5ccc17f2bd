// The terminal bytes for a screen: a full first frame, then only what changed.
#include "console/painter.h"

#include <gtest/gtest.h>

namespace {

using console::Painter;
using console::Screen;

TEST(Painter, FirstFrameClearsAndDrawsEveryCellThenNothingWhenUnchanged) {
  Screen screen;
  Painter painter;
  std::string first = painter.Paint(screen);
  EXPECT_EQ(first.rfind("\x1b[?25l\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_NE(first.find(std::string(80, ' ')), std::string::npos);  // a row's blanks in one run
  EXPECT_TRUE(first.ends_with("\x1b[1;1H\x1b[?25h"));             // cursor at its place, visible
  EXPECT_EQ(painter.Paint(screen), "");
}

TEST(Painter, TypedDigitCostsAHandfulOfBytes) {
  Screen screen;
  screen.Window(16, 9, 63, 13);
  screen.TextBackground(2);
  screen.TextColor(0);
  screen.ClrScr();
  screen.GotoXY(42, 3);
  Painter painter;
  painter.Paint(screen);
  screen.Write("7");
  // hide cursor, move, colours, the digit, cursor back, show cursor
  EXPECT_EQ(painter.Paint(screen), "\x1b[?25l\x1b[11;57H\x1b[0;30;42m7\x1b[11;58H\x1b[?25h");
}

TEST(Painter, ColoursInPcOrderAndBrightForegrounds) {
  Screen screen;
  Painter painter;
  painter.Paint(screen);
  screen.TextColor(13);        // light magenta
  screen.TextBackground(14);   // brown
  screen.Write("A");
  screen.TextColor(4);         // red
  screen.TextBackground(3);    // cyan
  screen.Write("B");
  EXPECT_EQ(painter.Paint(screen), "\x1b[?25l\x1b[1;1H\x1b[0;95;43mA\x1b[0;31;46mB\x1b[1;3H\x1b[?25h");
}

TEST(Painter, LastColumnIsFollowedByAnExplicitMove) {
  Screen screen;
  Painter painter;
  painter.Paint(screen);
  screen.GotoXY(80, 1);
  screen.Write("xy");  // wraps at once to row 2
  EXPECT_EQ(painter.Paint(screen),
            "\x1b[?25l\x1b[1;80H\x1b[0;37;40mx\x1b[2;1Hy\x1b[2;2H\x1b[?25h");
}

TEST(Painter, BellsAndCursorMovesAlone) {
  Screen screen;
  Painter painter;
  painter.Paint(screen);
  screen.WriteByte(7);
  EXPECT_EQ(painter.Paint(screen), "\x1b[?25l\a\x1b[1;1H\x1b[?25h");
  screen.GotoXY(5, 5);
  EXPECT_EQ(painter.Paint(screen), "\x1b[5;5H\x1b[?25h");
}

}  // namespace
