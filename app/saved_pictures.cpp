#include "app/saved_pictures.h"

#include <string>

#include "app/picture_prompt.h"
#include "console/box.h"

namespace app {

std::string NotSavedLine(int error) {
  return " Рисунок не сохранён: " + presentation::WriteErrorText(error);
}

void SavedPictures::Name(int pass, graph::PassStep picture) {
  pass_ = pass;
  picture_ = picture;
}

bool SavedPictures::Show(const picture::Graphics& graphics) {
  if (!shown_.Show(graphics)) return false;
  if (keep_) error_ = keep_(pass_, picture_, graphics);
  return true;
}

void SavedPictures::Close() {
  shown_.Close();
  if (error_ == 0) return;
  // Held in a local because the box's lines are views: the text must last until ShowBox returns.
  const std::string line = NotSavedLine(error_);
  console::Box note = PictureRefused;  // its window, colours and "press any key"
  note.lines.front() = line;
  console::ShowBox(console_.screen, note);
  error_ = 0;
  console::ReadKey(console_);
}

}  // namespace app
