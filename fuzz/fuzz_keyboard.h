// Keys from fuzz bytes. A byte is the key with that character code; a 0 byte and the one after
// it are a key without a character code and that scan code (the PC's own two-code form), so
// every key there is can be reached. When the bytes run out the keyboard throws OutOfKeys.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "console/keyboard.h"

namespace fuzz {

struct OutOfKeys {};

class FuzzKeyboard : public console::Keyboard {
 public:
  FuzzKeyboard(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Runs before every key is handed out, to check the program's state while it waits.
  std::function<void()> beforeKey;

  console::Key NextKey() override {
    if (beforeKey) beforeKey();
    if (next_ >= size_) throw OutOfKeys{};
    console::Key key{data_[next_++], 0};
    if (key.code == 0 && next_ < size_) key.scan = data_[next_++];
    last = key;
    ++taken;
    return key;
  }

  console::Key last{};  // the key handed out last
  size_t taken = 0;     // keys handed out so far

 private:
  const uint8_t* data_;
  size_t size_;
  size_t next_ = 0;
};

}  // namespace fuzz
