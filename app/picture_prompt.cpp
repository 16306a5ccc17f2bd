/*
 * Offers a picture over whatever the text screen holds, builds it as Graphics and hands it to the
 * presenter. A picture that is shown stays until a key, then is closed and the text screen
 * blanked; a failure ends in a note in the prompt's window.
 */
#include "app/picture_prompt.h"

#include <optional>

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

  // Declared outside the lambda so that it is still there for CloseGraph; it stays empty when
  // emplace itself runs out of memory.
  std::optional<picture::Graphics> graphics;
  const bool shown = picture::UnlessOutOfMemory([&] {
    graphics.emplace();
    picture::DrawGraphPicture(*graphics, n, sets);
    return pictures.Show(*graphics);
  });
  if (!shown) {
    // The program goes on without the picture: the text screen behind the box was never left.
    if (graphics) picture::CloseGraph(*graphics);
    console::ShowBox(console.screen, PictureRefused);
    console::ReadKey(console);
    return;
  }
  console::ReadKey(console);
  // Close may put a note on the text screen and wait for a key, as SavedPictures does, so Blank
  // comes after it.
  pictures.Close();
  picture::CloseGraph(*graphics);
  console.screen.Blank();
}

}  // namespace app
