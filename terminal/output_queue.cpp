#include "terminal/output_queue.h"

#include <algorithm>
#include <cstdint>

#include "terminal/sequences.h"

namespace terminal {

void OutputQueue::Taken(size_t count) {
  sent_ += count;
  if (sent_ == bytes_.size()) {
    Drop();
  } else if (sent_ > OutputQueueLimit / 2) {  // the memory of what was sent is given back
    bytes_.erase(0, sent_);
    base_ += sent_;
    sent_ = 0;
  }
}

void OutputQueue::Drop() {
  const size_t taken = base_ + sent_;
  if (std::min(pictureTo_, Position()) > std::max(pictureFrom_, taken)) pictureLost_ = true;
  base_ = Position();
  bytes_.clear();
  bytes_.shrink_to_fit();  // a picture's worth of room is not kept
  sent_ = 0;
}

void OutputQueue::BeginPicture() {
  const size_t taken = base_ + sent_;
  if (pictureTo_ > taken) {
    const size_t from = std::max(pictureFrom_, taken) - base_;
    bytes_.erase(from, std::min(pictureTo_ - base_, bytes_.size()) - from);
    if (pictureFrom_ < taken) bytes_.insert(from, seq::St);
    pictureLost_ = true;
  }
  lastPictureTaken_ = !pictureLost_;
  pictureLost_ = false;
  pictureFrom_ = Position();
  pictureTo_ = SIZE_MAX;
}

}  // namespace terminal
