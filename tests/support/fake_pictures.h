// A presenter for tests: keeps a copy of every picture it is asked to show, and can be
// made to refuse them, as a terminal whose output fails would.
#pragma once
#include <new>
#include <vector>

#include "picture/graphics.h"
#include "picture/presenter.h"

namespace support {

class FakePictures : public picture::Presenter {
 public:
  bool refuse = false;                   // Show fails
  bool outOfMemory = false;              // Show runs out of memory (throws std::bad_alloc)
  std::vector<picture::Graphics> shown;  // every picture offered, refused ones too
  int closes = 0;
  bool showing = false;  // a picture covers the screen now

  bool Show(const picture::Graphics& graphics) override {
    shown.push_back(graphics);
    if (outOfMemory) throw std::bad_alloc();
    showing = !refuse;
    return !refuse;
  }
  void Close() override {
    ++closes;
    showing = false;
  }
};

}  // namespace support
