// Pictures in the terminal's queue on a scripted platform: a picture superseded (by a resize)
// before the terminal has taken it is dropped, one cut short ends its control string, and the
// next draw is told whether the last one reached the terminal whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/scripted_platform.h"
#include "terminal/sequences.h"
#include "terminal/terminal.h"

namespace {

using terminal::TerminalEvent;

// Picture `n`: a control string 1,000 bytes long.
std::string Picture(int n) {
  const std::string number = std::to_string(n);
  return "\x1b_Gpicture" + number + std::string(1000 - 12 - number.size(), 'x') + "\x1b\\";
}

class PictureQueue : public testing::Test {
 protected:
  PictureQueue() {
    terminal.ShowOverlay([this] {
      taken.push_back(terminal.OverlayTaken());
      return terminal.Write(Picture(++drawn));
    });
  }

  // A resize, acted on while the program waits for keys.
  void Resize(int columns) {
    platform.Resize({columns, 30, 0, 0});
    TerminalEvent event;
    terminal.NextEvent(event, 0);
  }

  support::ScriptedPlatform platform;
  terminal::Terminal terminal{platform};
  int drawn = 0;
  std::vector<bool> taken;  // what each draw was told of the one before it
};

// A storm of resizes while the terminal takes next to nothing: only the last picture stays
// queued; one cut short where the terminal stopped taking it ends its string before the next.
TEST_F(PictureQueue, ASupersededPictureIsDroppedAndOneCutShortEnded) {
  const size_t before = platform.written.size();  // picture 1 went out whole
  platform.room = 0;
  Resize(100);  // picture 2 queued, nothing of it taken
  platform.room = 100;
  Resize(101);  // 100 bytes of picture 2 taken, then picture 3 supersedes it
  platform.room = 0;
  for (int columns = 102; columns < 150; ++columns) Resize(columns);
  platform.room = SIZE_MAX;
  TerminalEvent event;
  terminal.NextEvent(event, 0);
  EXPECT_EQ(platform.written.substr(before),
            Picture(2).substr(0, 100) + std::string(terminal::seq::St) + Picture(drawn));
  std::vector<bool> expected(static_cast<size_t>(drawn), false);
  expected[0] = expected[1] = true;  // nothing before picture 1; picture 1 whole
  EXPECT_EQ(taken, expected);
  Resize(80);
  EXPECT_TRUE(taken.back()) << "the last picture went out whole";
}

// A stop drops what is queued: the picture lost in it is not held by the terminal after the
// continue.
TEST_F(PictureQueue, APictureLostInAStopIsNotTakenForHeld) {
  platform.room = 500;
  Resize(100);
  platform.room = SIZE_MAX;
  platform.Raise({.stopRequested = true});
  TerminalEvent event;
  terminal.NextEvent(event, 0);
  EXPECT_EQ(platform.suspensions, 1);
  EXPECT_FALSE(taken.back());
  Resize(80);
  EXPECT_TRUE(taken.back());
}

}  // namespace
