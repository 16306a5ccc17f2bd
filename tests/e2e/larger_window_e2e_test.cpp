// A window larger than the screen, in 24-bit colour: through a whole pass the cells outside the
// 80 x 25 screen keep the terminal's own background (the pictures cover the whole window).
#include <gtest/gtest.h>

#include "e2e/pass_stages.h"
#include "support/vterm_session.h"

namespace e2e {
namespace {

constexpr int WindowRows = 30, WindowColumns = 100;

// The first cell outside the screen that is not a blank in the terminal's own colours, as
// "column,row"; empty when there is none.
std::string PaintedOutside(const VtermSession& term) {
  for (int row = 1; row <= WindowRows; ++row)
    for (int column = row > 25 ? 1 : 81; column <= WindowColumns; ++column)
      if (term.Glyph(column, row) != U' ' || term.Colours(column, row).background != -1)
        return std::to_string(column) + "," + std::to_string(row);
  return {};
}

TEST(LargerWindow, TheCellsOutsideTheScreenKeepTheTerminalsBackgroundThroughAPass) {
  VtermSession term({}, WindowRows, WindowColumns, {{"COLORTERM", "truecolor"}});
  for (const Stage& stage : PassStages()) {
    ASSERT_TRUE(Reach(term, stage));
    if (stage.shows.empty()) continue;  // a picture
    EXPECT_EQ(term.Colours(1, 1).background, -2) << stage.name << ": 24-bit colours";
    EXPECT_EQ(PaintedOutside(term), "") << stage.name << "\n" << term.Text();
  }
}

}  // namespace
}  // namespace e2e
