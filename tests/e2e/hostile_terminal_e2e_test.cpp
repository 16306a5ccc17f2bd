// Terminals that answer late, trickle their answers, or claim absurd sizes: the first screen never
// waits for them, late answers still count at the first picture, and no claim costs memory or
// overflows anything.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "app/main_loop.h"
#include "app/picture_prompt.h"
#include "e2e/pass_stages.h"
#include "presentation/kitty.h"
#include "support/vterm_session.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
using support::SessionOptions;

// A sixel terminal's answers: its cell in pixels and attributes with 4 (sixel).
const std::string SixelAnswers = "\x1b[6;20;10t\x1b[?63;1;2;4c";
constexpr std::string_view SixelStart = "\x1bP0;1;0q";
constexpr size_t FirstPicture = 5;

long MsSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A terminal that does not answer by itself: the test answers for it.
std::unique_ptr<VtermSession> Silent(const std::map<std::string, std::string>& environment = {}) {
  return std::make_unique<VtermSession>(std::vector<std::string>{}, 25, 80, environment,
                                        MINPATH_BINARY,
                                        SessionOptions{.captureErrors = true, .silent = true});
}

// From the start screen to the first picture; true when it is a sixel.
bool FirstPictureIsASixel(VtermSession& term) {
  const size_t before = term.Received().size();
  return ReachStages(term, FirstPicture, 1) &&
         term.Received().find(SixelStart, before) != std::string::npos;
}

// The answers come 300 ms after the questions, long after the start screen is up: they are taken
// for the first picture.
TEST(HostileTerminal, AnswersAfterThreeHundredMillisecondsStillGivePixelPictures) {
  const Clock::time_point start = Clock::now();
  auto term = Silent();
  ASSERT_TRUE(term->WaitForText(app::StartMenu.lines[1]));
  term->Pump(static_cast<int>(std::max(300 - MsSince(start), 0L)));
  term->Send(SixelAnswers);
  EXPECT_TRUE(FirstPictureIsASixel(*term)) << term->Text();
  term->Send("\x03");
  EXPECT_EQ(term->WaitExit(), 255);
}

// Once asked, the terminal trickles its answers in a byte every 20 ms: the start screen is there
// before they are half done, no byte of them is taken for a key (the start menu stays), and the
// picture is a sixel.
TEST(HostileTerminal, TricklingAnswersDoNotHoldTheStartScreenNorBecomeKeys) {
  auto term = Silent();
  ASSERT_TRUE(
      term->WaitUntil([&] { return term->Received().find("\x1b[c") != std::string::npos; }));
  size_t shownAfter = SixelAnswers.size();
  for (size_t i = 0; i < SixelAnswers.size(); ++i) {
    term->Send(SixelAnswers.substr(i, 1));
    term->Pump(20);
    if (shownAfter == SixelAnswers.size() && Shows(*term, app::StartMenu.lines[1])) shownAfter = i;
  }
  EXPECT_LT(shownAfter, SixelAnswers.size() / 2);
  ASSERT_TRUE(Settle(*term));
  EXPECT_TRUE(Shows(*term, app::StartMenu.lines[1])) << term->Text();
  EXPECT_TRUE(FirstPictureIsASixel(*term)) << term->Text();
  term->Send("\x03");
  EXPECT_EQ(term->WaitExit(), 255);
}

// A terminal that never answers gets its first screen as fast as one not asked at all.
TEST(HostileTerminal, SilentTerminalGetsTheFirstScreenAsFastAsOneNotAsked) {
  std::map<std::string, long> firstScreenMs;
  for (const char* picture : {"", "cells"}) {
    long fastest = 1000000;
    for (int run = 0; run < 5; ++run) {
      const Clock::time_point start = Clock::now();
      auto term = Silent({{"MINPATH_PICTURE", picture}});
      ASSERT_TRUE(term->WaitForText(app::StartMenu.lines[1]));
      fastest = std::min(fastest, MsSince(start));
    }
    firstScreenMs[picture] = fastest;
  }
  std::printf("first screen: %ld ms in a silent terminal, %ld ms with MINPATH_PICTURE=cells\n",
              firstScreenMs[""], firstScreenMs["cells"]);
  EXPECT_LT(firstScreenMs[""], firstScreenMs["cells"] + 50);  // the detection budget is 100 ms
}

struct Claim {
  std::string name;
  std::string picture;  // MINPATH_PICTURE
};

void PrintTo(const Claim& claim, std::ostream* out) { *out << claim.name; }

class HugeClaims : public testing::TestWithParam<Claim> {};

// A window of 65535 x 65535 cells and pixels and a cell of 999999 pixels: the pass reaches its
// first picture in bounded memory (and, in the sanitizer build, with no overflow).
TEST_P(HugeClaims, PictureInBoundedMemory) {
  auto term = std::make_unique<VtermSession>(
      std::vector<std::string>{}, 25, 80,
      std::map<std::string, std::string>{{"MINPATH_PICTURE", GetParam().picture}}, MINPATH_BINARY,
      SessionOptions{.captureErrors = true});
  // The claim answers the program's questions (none with character pictures): sent before the
  // program has set up the terminal, it would be dropped with the keys typed ahead.
  ASSERT_TRUE(term->WaitUntil([&] {
    return term->Received().find("\x1b[c") != std::string::npos ||
           Shows(*term, app::StartMenu.lines[1]);
  }));
  term->Send("\x1b[6;999999;999999t");
  term->ClaimSize(65535, 65535, 65535, 65535);
  ASSERT_TRUE(ReachStages(*term, FirstPicture));
  const long peakKb = StatusNumber(term->Pid(), "VmHWM");
  std::printf("%s picture at 65535 x 65535: peak resident %ld kB\n", GetParam().name.c_str(),
              peakKb);
  EXPECT_TRUE(Sanitized || peakKb < 50 * 1024) << peakKb << " kB";
  const size_t before = term->Received().size();
  term->Signal(SIGTERM);
  EXPECT_EQ(term->WaitExit(), 128 + SIGTERM);
  EXPECT_EQ(term->ErrorOutput(), "");
  if (GetParam().picture == "kitty") {
    // Our image and no other program's.
    const std::string deleteOurs =
        "\x1b_Ga=d,d=I,i=" + std::to_string(presentation::KittyImageId) + ",q=2\x1b\\";
    EXPECT_NE(term->Received().find(deleteOurs, before), std::string::npos);
    EXPECT_EQ(term->Received().find("d=A"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, HugeClaims,
                         testing::Values(Claim{"Cells", "cells"}, Claim{"Sixel", "sixel"},
                                         Claim{"Kitty", "kitty"}),
                         [](const testing::TestParamInfo<Claim>& claim) {
                           return claim.param.name;
                         });

// Under GNU screen with TERM naming another terminal, nothing is asked that screen would take
// for a title string the window keeps after the program: no question at all.
TEST(InsideScreen, NothingIsAsked) {
  VtermSession term({}, 25, 80, {{"STY", "4242.pts-0.host"}});
  ASSERT_TRUE(ReachStages(term, 0));
  EXPECT_EQ(term.Received().find("\x1b_G"), std::string::npos);
  EXPECT_EQ(term.Received().find("\x1b[c"), std::string::npos);
}

// A kitty picture of 2,880 x 2,160 with the address space capped 2 MB above what the program holds
// at the prompt: the memory runs out while the picture is made. The refusal box tells it, and the
// pass goes on; the program never aborts.
TEST(NoMemory, APictureThatCannotBeMadeIsToldAndThePassGoesOn) {
  if (Sanitized) GTEST_SKIP() << "the sanitizers' allocator ends the program when memory runs out";
  constexpr size_t PicturePrompt = 4, PathEnds = 6;
  auto term = SessionAtStage(PicturePrompt, {{"MINPATH_PICTURE", "kitty"}});
  ASSERT_TRUE(term);
  term->ClaimSize(25, 80, 2880, 2160);
  ASSERT_TRUE(Settle(*term));
  const auto held = static_cast<rlim_t>(StatusNumber(term->Pid(), "VmSize")) * 1024;
  const rlimit capped{held + (2 << 20), held + (2 << 20)};
  ASSERT_EQ(prlimit(term->Pid(), RLIMIT_AS, &capped, nullptr), 0);

  term->Send("\r");
  ASSERT_TRUE(term->WaitForText(app::PictureRefused.lines.front(), 10000)) << term->Text();
  ASSERT_TRUE(ReachStages(*term, PathEnds, PathEnds));  // a key ends the box, the pass goes on
  term->Send("\x03");
  EXPECT_EQ(term->WaitExit(), 255);
  EXPECT_EQ(term->ErrorOutput(), "");
}

}  // namespace
}  // namespace e2e
