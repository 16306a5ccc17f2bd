#include "console/box.h"

namespace console {

void ShowBox(Screen& screen, const Box& box) {
  screen.Window(box.x1, box.y1, box.x2, box.y2);
  screen.TextColor(box.foreground);
  screen.TextBackground(box.background);
  screen.ClrScr();
  WriteBoxLines(screen, box);
}

void WriteBoxLines(Screen& screen, const Box& box) {
  screen.GotoXY(1, box.firstRow);
  for (std::string_view line : box.lines) screen.WriteLn(line);
}

void ResetScreen(Screen& screen) {
  screen.Window(1, 1, Columns, Rows);
  screen.TextBackground(Black);
  screen.ClrScr();
}

}  // namespace console
