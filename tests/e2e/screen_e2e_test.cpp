// Under GNU screen (TERM=screen, COLORTERM passed on from the outer terminal): a whole pass in the
// terminal's 16 colours, and no erase that screen would fill with the outer terminal's default
// background instead of the cell's colour.
#include <gtest/gtest.h>

#include "e2e/pass_stages.h"
#include "support/erases.h"
#include "support/vterm_session.h"

namespace e2e {
namespace {

TEST(UnderScreen, APassIsInIndexedColoursAndBlanksAreWrittenNotErased) {
  VtermSession term({}, 25, 80, {{"TERM", "screen"}, {"COLORTERM", "truecolor"}});
  for (const Stage& stage : PassStages()) {
    ASSERT_TRUE(Reach(term, stage));
    if (stage.shows.empty()) continue;  // a picture
    EXPECT_GE(term.Colours(1, 1).background, 0) << stage.name << ": an indexed colour";
  }
  EXPECT_EQ(support::ColouredErases(term.Received()), 0);
}

}  // namespace
}  // namespace e2e
