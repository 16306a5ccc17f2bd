// A box of the text screen as the program draws it: a window of one background with black
// text, its first row blank and its lines from the second row. One matcher for the screen a
// unit test draws on and for the terminal an end-to-end test reads back.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/box.h"
#include "console/screen.h"
#include "support/vterm_session.h"

namespace support {

struct Box {
  int x1 = 1, y1 = 1, x2 = 80, y2 = 25;
  int background = 0;              // PC colour, as shown
  std::vector<std::string> lines;  // from the window's second row, without trailing blanks
};

// The program's box as the screen shows it.
Box AsShown(const console::Box& box);

// Every cell of the box on its background with black text (a blank's text colour is not
// seen, so not looked at), and its rows showing nothing but a blank first row and `lines`.
testing::AssertionResult ShowsBox(const console::Screen& screen, const Box& box);
// The same on the terminal, whose ANSI colours are read back as PC colours.
testing::AssertionResult ShowsBox(const VtermSession& term, const Box& box);

// Every cell of the 80 x 25 screen outside the boxes a blank on black.
testing::AssertionResult BlankOutside(const console::Screen& screen, const std::vector<Box>& boxes);
testing::AssertionResult BlankOutside(const VtermSession& term, const std::vector<Box>& boxes);

}  // namespace support
