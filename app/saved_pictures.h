// The presenter the main loop shows pictures on when the user asked for them to be kept:
// every picture shown is also kept, as a PNG file in a folder or wherever its keeper puts it.
#pragma once
#include <string>
#include <utility>

#include "console/line_input.h"
#include "graph/pass_step.h"
#include "picture/presenter.h"
#include "presentation/save.h"

namespace app {

// The prompt box's note on a failed write: " Рисунок не сохранён: " and the reason, whole; every
// reason leaves it one column less than the box's 39, so that writing it never wraps.
std::string NotSavedLine(int error);

class SavedPictures : public picture::Presenter {
 public:
  // An empty keeper keeps nothing: the pictures are only shown.
  SavedPictures(picture::Presenter& shown, console::Console& console,
                presentation::KeepPicture keep)
      : shown_(shown), console_(console), keep_(std::move(keep)) {}

  // The next picture to be shown is the one after step `picture` (Graph or Path) of pass `pass`.
  void Name(int pass, graph::PassStep picture);
  // Shows the picture; once it is on the terminal, keeps it.
  bool Show(const picture::Graphics& graphics) override;
  // Leaves the picture; a write that failed is then told in the prompt box and a key awaited.
  void Close() override;

 private:
  picture::Presenter& shown_;
  console::Console& console_;
  presentation::KeepPicture keep_;
  int pass_ = 1;
  graph::PassStep picture_ = graph::PassStep::Graph;
  int error_ = 0;  // of the shown picture's write
};

}  // namespace app
