// The presenter the main loop shows pictures on when the user asked for them to be kept:
// every picture shown is also written into the folder as a PNG file.
#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "console/line_input.h"
#include "picture/presenter.h"
#include "presentation/save.h"

namespace app {

// The prompt box's note on a failed write: " Рисунок не сохранён: " and the reason, cut to one
// column less than the box's 39, so that writing it never wraps.
std::string NotSavedLine(int error);

class SavedPictures : public picture::Presenter {
 public:
  // An empty folder path keeps nothing: the pictures are only shown.
  SavedPictures(picture::Presenter& shown, console::Console& console,
                presentation::PictureFolder folder)
      : shown_(shown), console_(console), folder_(std::move(folder)) {}

  // The next picture to be shown is `picture` ("graph" or "path") of pass `pass`.
  void Name(int pass, std::string_view picture);
  // Shows the picture; once it is on the terminal, writes it.
  bool Show(const picture::Graphics& graphics) override;
  // Leaves the picture; a write that failed is then told in the prompt box and a key awaited.
  void Close() override;

 private:
  picture::Presenter& shown_;
  console::Console& console_;
  presentation::PictureFolder folder_;
  int pass_ = 1;
  std::string picture_ = "graph";
  int error_ = 0;  // of the shown picture's write
};

}  // namespace app
