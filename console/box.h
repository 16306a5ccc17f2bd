// A box of text on the screen: its own window and colours, cleared, then its lines. Every stage
// of the dialogue, the menus, the picture's prompt and the search report is one.
#pragma once
#include <string_view>
#include <vector>

#include "console/colours.h"
#include "console/screen.h"

namespace console {

// A window in screen coordinates: left column, top row, right column, bottom row.
struct Window {
  int x1 = 1, y1 = 1, x2 = Columns, y2 = Rows;
};

inline constexpr Window WholeScreen{1, 1, Columns, Rows};

struct Box {
  Window window;
  Colour foreground = Black;
  Colour background = Black;  // kept mod 8, as the screen keeps it (Yellow shows as Brown)
  std::vector<std::string_view> lines;
  int firstRow = 2;  // the window row of the first line
};

// Sets the box's window and colours, clears the window and writes the box's lines.
void ShowBox(Screen& screen, const Box& box);

// The box's lines alone, from window row firstRow, each ended by a line break: for a box whose
// window and colours the screen already has.
void WriteBoxLines(Screen& screen, const Box& box);

// The whole screen as the window, black background, cleared; the text colour stays.
void ResetScreen(Screen& screen);

}  // namespace console
