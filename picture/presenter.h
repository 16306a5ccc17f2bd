// Where a finished picture is shown: the real terminal (pixels or character cells) or a test
// double.
#pragma once
#include <new>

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

// Makes and shows a picture by `draw`: an allocation that fails meanwhile leaves a picture that
// cannot be shown (false), never the end of the program.
template <typename Draw>
bool UnlessOutOfMemory(const Draw& draw) {
  try {
    return draw();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace picture
