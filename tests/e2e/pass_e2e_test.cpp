// A whole pass typed as a person would, one number per line, in the real binary behind
// libvterm: the arc-list rows, the path-end boxes, the character picture, the report.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "app/dialogue.h"
#include "app/main_loop.h"
#include "app/picture_prompt.h"
#include "console/cp866.h"
#include "e2e/pass_stages.h"
#include "graph/report.h"
#include "picture/draw_graph.h"
#include "support/scripted_graph.h"
#include "support/vterm_session.h"

namespace {

using support::VtermSession;

// The character picture is drawn to its end: its labels are there and the program waits.
bool PictureDrawn(VtermSession& term, int columns, int rows) {
  return term.WaitUntil([&] {
    for (char32_t label : {U'1', U'2', U'3', U'4'})
      if (support::FindLabel(term, label, columns, rows).first == 0) return false;
    return true;
  }) && e2e::Settle(term);
}

// The scripted graph up to the picture prompt, with a look at the arc-list window on the way.
void EnterGraph(VtermSession& term) {
  ASSERT_TRUE(support::OpenArcLists(term));
  const std::span<const std::string> lines = support::ScriptedArcLines;
  support::TypeLines(term, lines.first(4));
  // Window columns 13..68: each accepted arc keeps a row of its own, the next row waits empty.
  const std::vector<std::string> expected = support::ScriptedFirstListRows();
  const auto rowsShown = [&] {
    for (int row = 1; row <= 6; ++row)
      if (term.Row(row, 13, 67) != expected[static_cast<size_t>(row - 1)]) return false;
    return term.CursorColumn() == 18 && term.CursorRow() == 6;
  };
  term.WaitUntil(rowsShown);
  for (int row = 1; row <= 6; ++row)
    EXPECT_EQ(term.Row(row, 13, 67), expected[static_cast<size_t>(row - 1)]);
  EXPECT_EQ(term.Colours(13, 4), support::AnsiColours(app::ArcLists));
  EXPECT_EQ(term.CursorColumn(), 18);
  EXPECT_EQ(term.CursorRow(), 6);
  support::TypeLines(term, lines.subspan(4));
  ASSERT_TRUE(term.WaitForText(app::DrawPrompt.lines[1]));
}

TEST(Pass, GraphPictureQueryReportAndSecondPrompt) {
  VtermSession term;
  EnterGraph(term);
  term.Send("\r");
  ASSERT_TRUE(PictureDrawn(term, 80, 25)) << term.Text();
  EXPECT_EQ(support::FindLabel(term, U'1', 80, 25), std::make_pair(72, 13));
  EXPECT_EQ(support::FindLabel(term, U'2', 80, 25), std::make_pair(40, 24));
  EXPECT_EQ(support::FindLabel(term, U'3', 80, 25), std::make_pair(8, 13));
  EXPECT_EQ(support::FindLabel(term, U'4', 80, 25), std::make_pair(40, 2));
  for (int column = 12; column <= 68; ++column)  // the arcs 1→3 and 3→1 along the horizontal axis
    EXPECT_EQ(term.Colours(column, 13),
              support::AnsiColours(picture::ArcColour, picture::BackgroundColour))
        << "column " << column;

  term.Send("x");  // any key closes the picture: a blank text screen, then the path query
  ASSERT_TRUE(term.WaitForText(app::StartVertexQuestion.box.lines[1]));
  EXPECT_EQ(term.Row(11, 18, 61), app::StartVertexQuestion.box.lines[1]);
  EXPECT_EQ(term.CursorColumn(), 55);
  EXPECT_EQ(term.CursorRow(), 11);
  support::TypeLine(term, "1");
  ASSERT_TRUE(term.WaitForText(app::EndVertexQuestion.box.lines[1]));
  EXPECT_EQ(term.Row(11, 18, 61), app::EndVertexQuestion.box.lines[1]);
  support::TypeLine(term, "3");

  const std::string headline = graph::PathHeadline(1, 3, 6);
  ASSERT_TRUE(term.WaitForText(headline));
  EXPECT_EQ(term.Row(3, 1, 65), graph::PathBox.lines[0]);
  EXPECT_EQ(term.Row(4, 19, 56), headline);
  const std::string separator = console::ToUtf8(graph::Separator);
  EXPECT_EQ(term.Row(5, 19, 29), "1" + separator + "2" + separator + "3");
  EXPECT_EQ(term.Colours(19, 4), support::AnsiColours(graph::PathBox));
  // The prompt below the report.
  EXPECT_NE(term.Row(21).find(app::DrawPrompt.lines[1]), std::string::npos);

  term.Send("\x1b");  // skip the second picture: the continue menu alone
  ASSERT_TRUE(term.WaitForText(app::ContinueMenu.lines[1]));
  EXPECT_EQ(term.Text().find(graph::PathBox.lines[0]), std::string::npos);
  term.Send("\x1b");
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(Pass, PictureFillsALargerWindow) {
  VtermSession term({}, 40, 120);
  EnterGraph(term);
  term.Send("\r");
  ASSERT_TRUE(PictureDrawn(term, 120, 40)) << term.Text();
  auto [x1, y1] = support::FindLabel(term, U'1', 120, 40);
  auto [x3, y3] = support::FindLabel(term, U'3', 120, 40);
  EXPECT_GT(x1 - x3, 100);  // the ellipse spans the wider window
  EXPECT_EQ(y1, y3);
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText(app::StartVertexQuestion.box.lines[1]));
  EXPECT_EQ(support::FindLabel(term, U'1', 120, 40).first, 0);  // the picture is gone
}

}  // namespace
