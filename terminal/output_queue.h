// The bytes written to the terminal and not yet taken by it, in order, with the last picture's
// place among them: a picture superseded before the terminal took it is dropped (what was not
// sent of it), one cut short has its control string ended, and the next picture is told whether
// the one before reached the terminal whole.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace terminal {

// More than this queued and the writer waits for the terminal: a few whole pictures.
inline constexpr size_t OutputQueueLimit = size_t{8} << 20;

class OutputQueue {
 public:
  void Add(std::string_view bytes) { bytes_ += bytes; }
  // What the terminal has not taken yet, oldest first.
  std::string_view Unsent() const { return std::string_view(bytes_).substr(sent_); }
  // More than OutputQueueLimit is unsent.
  bool Full() const { return bytes_.size() - sent_ > OutputQueueLimit; }
  // The terminal took the first `count` bytes of Unsent().
  void Taken(size_t count);
  // What is unsent is not written after all; a picture with bytes among it is lost.
  void Drop();

  // A picture begins, superseding the one before it: what the terminal has not taken of that one
  // is dropped, its control string ended where it was cut. Until EndPicture, a drop loses it.
  void BeginPicture();
  void EndPicture() { pictureTo_ = Position(); }
  // Since the last BeginPicture: the picture before reached the terminal whole (none was lost).
  bool LastPictureTaken() const { return lastPictureTaken_; }

 private:
  // Positions count every byte ever added, written or dropped.
  size_t Position() const { return base_ + bytes_.size(); }

  std::string bytes_;
  size_t sent_ = 0;                         // of `bytes_`, taken by the terminal
  size_t base_ = 0;                         // the bytes that came before `bytes_`
  size_t pictureFrom_ = 0, pictureTo_ = 0;  // the last picture, as positions
  bool pictureLost_ = false;                // some of it was dropped
  bool lastPictureTaken_ = false;
};

}  // namespace terminal
