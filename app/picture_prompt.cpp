#include "app/picture_prompt.h"

#include "console/colours.h"
#include "console/keys.h"
#include "console/line_input.h"
#include "picture/draw_graph.h"
#include "picture/graphics.h"

namespace app {

// clang-format off
const console::Box DrawPrompt{
    .window = {21, 19, 59, 23}, .foreground = console::Black, .background = console::Yellow,
    .lines = {" ┌───────────┐    ┌──────────────────┐",
              " │ESC - Выход│    │ENTER - Изобразить│",
              " └───────────┘    └──────────────────┘"}};
const console::Box PictureRefused{
    .window = {21, 19, 59, 23}, .foreground = console::Black, .background = console::Yellow,
    .lines = {" Изображение не может быть показано",
              " Нажмите любую клавишу"}};
// clang-format on

void DrawGraph(console::Console& console, picture::Presenter& pictures, uint8_t n,
               graph::Adjacencies sets) {
  console::ShowBox(console.screen, DrawPrompt);
  if (console::ReadKey(console) == console::Esc) return;

  picture::Graphics graphics;
  picture::DrawGraphPicture(graphics, n, sets);
  if (!pictures.Show(graphics)) {
    // The program goes on without the picture: the text screen behind the box was never left.
    picture::CloseGraph(graphics);
    console::ShowBox(console.screen, PictureRefused);
    console::ReadKey(console);
    return;
  }
  console::ReadKey(console);
  pictures.Close();
  picture::CloseGraph(graphics);
  console.screen.Blank();
}

}  // namespace app
