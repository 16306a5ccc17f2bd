// A whole pass typed as a person would, one number per line, in the real binary behind
// libvterm: the arc-list rows, the path-end boxes, the character picture, the report.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "console/colours.h"
#include "e2e/pass_stages.h"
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
  const auto rowsShown = [&] {
    for (int row = 1; row <= 6; ++row)
      if (term.Row(row, 13, 67) != support::ScriptedFirstListRows[static_cast<size_t>(row - 1)])
        return false;
    return term.CursorColumn() == 18 && term.CursorRow() == 6;
  };
  term.WaitUntil(rowsShown);
  for (int row = 1; row <= 6; ++row)
    EXPECT_EQ(term.Row(row, 13, 67), support::ScriptedFirstListRows[static_cast<size_t>(row - 1)]);
  EXPECT_EQ(term.Colours(13, 4), support::AnsiColours(console::Black, console::LightGray));
  EXPECT_EQ(term.CursorColumn(), 18);
  EXPECT_EQ(term.CursorRow(), 6);
  support::TypeLines(term, lines.subspan(4));
  ASSERT_TRUE(term.WaitForText("ENTER - Изобразить"));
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
    EXPECT_EQ(term.Colours(column, 13), support::AnsiColours(console::Red, console::Cyan))
        << "column " << column;

  term.Send("x");  // any key closes the picture: a blank text screen, then the path query
  ASSERT_TRUE(term.WaitForText("Введите начальную вершину пути :"));
  EXPECT_EQ(term.Row(11, 18, 61), " ║ Введите начальную вершину пути :        ║");
  EXPECT_EQ(term.CursorColumn(), 55);
  EXPECT_EQ(term.CursorRow(), 11);
  support::TypeLine(term, "1");
  ASSERT_TRUE(term.WaitForText("Введите конечную вершину пути :"));
  EXPECT_EQ(term.Row(11, 18, 61), " ║  Введите конечную вершину пути :        ║");
  support::TypeLine(term, "3");

  ASSERT_TRUE(term.WaitForText("Найден путь из вершины 1 в 3 длины 6 :"));
  EXPECT_EQ(term.Row(3, 16, 65), "╒═══════════════ Результат поиска : ═════════════╕");
  EXPECT_EQ(term.Row(4, 19, 56), "Найден путь из вершины 1 в 3 длины 6 :");
  EXPECT_EQ(term.Row(5, 19, 29), "1 ■► 2 ■► 3");
  EXPECT_EQ(term.Colours(19, 4), support::AnsiColours(console::LightMagenta, console::Black));
  // The prompt below the report.
  EXPECT_NE(term.Row(21).find("ENTER - Изобразить"), std::string::npos);

  term.Send("\x1b");  // skip the second picture: the continue menu alone
  ASSERT_TRUE(term.WaitForText("ENTER - Продолжить"));
  EXPECT_EQ(term.Text().find("Результат"), std::string::npos);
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
  ASSERT_TRUE(term.WaitForText("Введите начальную вершину пути :"));
  EXPECT_EQ(support::FindLabel(term, U'1', 120, 40).first, 0);  // the picture is gone
}

}  // namespace
