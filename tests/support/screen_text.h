// Reading a Screen back in tests: rows as UTF-8 text and the colours of a rectangle.
#pragma once
#include <compare>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace support {

// Screen columns x1..x2 of one row, exactly as shown (blanks kept), as UTF-8.
std::string RowText(const console::Screen& screen, int row, int x1 = 1, int x2 = console::Columns);

// Rows first..last of columns x1..x2, each without its trailing blanks: compare with a table
// of expected rows.
std::vector<std::string> RowTexts(const console::Screen& screen, int first, int last, int x1 = 1,
                                  int x2 = console::Columns);

// `row` with `text` written over it from character `column` on (from 1), both UTF-8: a box's
// line with an answer typed into it.
std::string Overwritten(std::string_view row, int column, std::string_view text);

// The first `count` characters of UTF-8 text, and how many it has.
std::string FirstCharacters(std::string_view utf8, int count);
int CharacterCount(std::string_view utf8);

// The whole screen, rows without trailing blanks, one per line: for failure messages.
std::string ScreenText(const console::Screen& screen);

struct Colours {
  int foreground = 7;
  int background = 0;
  auto operator<=>(const Colours&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Colours& colours);

// Every colour pair found in screen columns x1..x2, rows y1..y2: {{0, 2}} for a box that is
// black on green throughout.
std::set<Colours> ColoursIn(const console::Screen& screen, int x1, int y1, int x2, int y2);

}  // namespace support
