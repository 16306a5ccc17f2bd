/*
 * Shows text boxes: ShowBox prepares the window and leaves the text to WriteBoxLines, which also
 * works alone on a window already set.
 */
#include "console/box.h"

namespace console {

void ShowBox(Screen& screen, const Box& box) {
  const Window& window = box.window;
  screen.Window(window.x1, window.y1, window.x2, window.y2);
  screen.TextColor(box.foreground);
  screen.TextBackground(box.background);
  // Clearing comes after the window and background are set, so it fills just the box.
  screen.ClrScr();
  WriteBoxLines(screen, box);
}

void WriteBoxLines(Screen& screen, const Box& box) {
  screen.GotoXY(1, box.firstRow);
  for (std::string_view line : box.lines) screen.WriteLn(line);
}

void ResetScreen(Screen& screen) {
  screen.Window(WholeScreen.x1, WholeScreen.y1, WholeScreen.x2, WholeScreen.y2);
  screen.TextBackground(Black);
  screen.ClrScr();
}

}  // namespace console
