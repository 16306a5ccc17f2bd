// Window-size changes at every stage of a pass: a storm of them, through sizes below 80 x 25 and
// above it, leaves the screen exactly as a run without them shows it, and the message asking
// for a larger window stands there exactly while the window is too small.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/pass_stages.h"
#include "support/vterm_session.h"
#include "terminal/terminal.h"

namespace e2e {
namespace {

constexpr std::string_view TooSmall = terminal::TooSmallMessage;

struct Size {
  int rows = 25;
  int columns = 80;
};

// Large enough, too narrow, too low, both, tiny and huge.
const std::vector<Size> StormSizes = {{.rows = 25, .columns = 80},  {.rows = 30, .columns = 100},
                                      {.rows = 25, .columns = 79},  {.rows = 24, .columns = 80},
                                      {.rows = 12, .columns = 40},  {.rows = 1, .columns = 1},
                                      {.rows = 60, .columns = 200}, {.rows = 26, .columns = 81},
                                      {.rows = 24, .columns = 132}, {.rows = 50, .columns = 79}};

// Everything on the screen but blanks is the message.
bool OnlyTheMessage(const VtermSession& term) {
  std::string text = term.Text();
  const size_t at = text.find(TooSmall);
  if (at == std::string::npos) return false;
  text.erase(at, TooSmall.size());
  return text.find_first_not_of(" \n") == std::string::npos;
}

TEST(Resizes, StormAtEveryStageLeavesTheScreenAsWithoutIt) {
  const std::vector<Snapshot> reference = ReferenceRun();
  ASSERT_EQ(reference.size(), PassStages().size());
  VtermSession term;
  std::mt19937 random(20261222);
  int resizes = 0;
  for (size_t i = 0; i < PassStages().size(); ++i) {
    SCOPED_TRACE(PassStages()[i].name);
    // The keys to the stage (taken before the burst: keys typed while the window is too small are
    // dropped), then a burst of resizes while the program draws: it may see every size of the
    // burst, some, or only the last.
    term.Send(PassStages()[i].keys);
    ASSERT_TRUE(term.WaitUntil([&] { return Reached(term, PassStages()[i]); }));
    for (int k = 0; k < 30; ++k, ++resizes) {
      const Size size = StormSizes[random() % StormSizes.size()];
      term.Resize(size.rows, size.columns);
      term.Pump(static_cast<int>(random() % 3));
    }
    // Too small, and too small in another way: the message alone, drawn again for the new size.
    for (Size size : {Size{.rows = 20, .columns = 70}, Size{.rows = 24, .columns = 100}}) {
      term.Resize(size.rows, size.columns);
      ++resizes;
      EXPECT_TRUE(term.WaitUntil([&] { return OnlyTheMessage(term); }))
          << size.rows << "x" << size.columns << "\n"
          << term.Text();
    }
    // Larger than needed: no message.
    term.Resize(30, 100);
    ++resizes;
    EXPECT_TRUE(term.WaitUntil([&] { return !Shows(term, TooSmall); }));
    EXPECT_TRUE(Settle(term));
    EXPECT_FALSE(Shows(term, TooSmall));
    // Back to 80 x 25: every cell as without the resizes.
    term.Resize(25, 80);
    ++resizes;
    ASSERT_TRUE(term.WaitUntil([&] { return Take(term) == reference[i]; }))
        << Differences(reference[i], Take(term)) << term.Text();
  }
  term.Send("\x1b");
  EXPECT_EQ(term.WaitExit(), 0);
  RecordProperty("resizes", resizes);
}

}  // namespace
}  // namespace e2e
