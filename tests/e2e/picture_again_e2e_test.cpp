// A kitty picture at 1920 x 1440 drawn again without being sent again: after a resize to a window
// that leaves the picture's size in pixels as it was, after the resize back, and after a stop and
// continue, the program places the image the terminal holds (a=p) in a couple of hundred bytes,
// with no new transmission (a=T).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/main_loop.h"
#include "app/picture_prompt.h"
#include "e2e/pass_stages.h"
#include "presentation/kitty.h"
#include "support/vterm_session.h"

namespace e2e {
namespace {

constexpr size_t MostBytes = 200;
// The picture prompt of a graph of two vertices and one arc, from the start menu.
constexpr char TwoVertexGraph[] = "\r2\r 2 7 0\r0\r";

// 120 x 40 cells of 16 x 36 pixels: the picture fills the window at 1920 x 1440; 130 columns
// leave it as large.
void Claim(VtermSession& term, int columns) {
  term.Resize(40, columns);
  term.ClaimSize(40, columns, columns * 16, 1440);
  term.Signal(SIGWINCH);  // the pty is not the program's controlling terminal
}

std::string WrittenAfter(VtermSession& term, const std::function<void()>& disturb) {
  const size_t mark = term.Received().size();
  disturb();
  const std::string placed = presentation::KittyPlaceAgain({presentation::KittyImageId, 120, 40});
  EXPECT_TRUE(term.WaitUntil(
      [&] { return term.Received().find(placed, mark) != std::string::npos; }, 20000))
      << "the held image was not placed again";
  EXPECT_TRUE(Settle(term));
  return term.Received().substr(mark);
}

TEST(PictureAgain, KittyPlacesTheImageItHoldsAfterAResizeAndAStop) {
  VtermSession term({}, 40, 120, {{"MINPATH_PICTURE", "kitty"}}, MINPATH_BINARY,
                    {.captureErrors = true, .asJob = true});
  Claim(term, 120);
  ASSERT_TRUE(term.WaitForText(app::StartMenu.lines[1]));
  term.Send(TwoVertexGraph);
  ASSERT_TRUE(term.WaitForText(app::DrawPrompt.lines[1], 20000));
  ASSERT_TRUE(Settle(term));
  const size_t mark = term.Received().size();
  term.Send("\r");
  ASSERT_TRUE(term.WaitUntil([&] { return term.Received().find("a=T", mark) != std::string::npos; },
                             20000));
  ASSERT_TRUE(Settle(term));

  const struct {
    const char* what;
    std::function<void()> disturb;
  } disturbances[] = {
      {"wider", [&] { Claim(term, 130); }},
      {"back", [&] { Claim(term, 120); }},
      {"stop and continue",
       [&] {
         term.Signal(SIGTSTP);
         ASSERT_TRUE(term.WaitUntil([&] { return ReadStat(term.Pid()).state == 'T'; }, 20000));
         term.Signal(SIGCONT);
       }},
  };
  for (const auto& disturbance : disturbances) {
    const std::string written = WrittenAfter(term, disturbance.disturb);
    EXPECT_LE(written.size(), MostBytes) << disturbance.what;
    EXPECT_EQ(written.find("a=T"), std::string::npos) << disturbance.what;
    std::printf("kitty picture at 1920 x 1440, %s: %zu bytes\n", disturbance.what, written.size());
  }
  term.Send("\x03");
  EXPECT_EQ(term.WaitExit(), 255);
  EXPECT_EQ(term.ErrorOutput(), "");
}

}  // namespace
}  // namespace e2e
