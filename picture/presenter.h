// Where a finished picture is shown: the real terminal (pixels or character cells) or a test
// double.
#pragma once

namespace picture {

struct Graphics;

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Shows the finished picture over the whole terminal window; false when it cannot be shown.
  virtual bool Show(const Graphics& graphics) = 0;
  // Leaves the picture: the terminal shows the text screen again.
  virtual void Close() = 0;
};

}  // namespace picture
