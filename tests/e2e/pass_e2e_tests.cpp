// A whole pass typed as a person would, one number per line, in the real binary behind
// libvterm: the arc-list rows, the path-end boxes, the character picture, the report.
#include <gtest/gtest.h>

#include <string>

#include "support/vterm_session.h"

namespace {

using support::CellColours;
using support::VtermSession;

constexpr int Red = 1, Cyan = 6, White = 15, LightGrey = 7, Black = 0, LightMagenta = 13;  // ANSI order

// Types a line and waits until the program has echoed it and moved on.
void TypeLine(VtermSession& term, const std::string& line) {
  term.Send(line + "\r");
  term.Pump(60);
}

// Where the label `digit` stands in red on a white disc, or {0, 0}.
std::pair<int, int> FindLabel(const VtermSession& term, char32_t digit, int columns, int rows) {
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= columns; ++column)
      if (term.Glyph(column, row) == digit && term.Colours(column, row) == CellColours{Red, White})
        return {column, row};
  return {0, 0};
}

// The graph: 1→2 (5), 1→3 (7), 2→3 (1), 3→1 (3); vertex 4 without arcs. Query 1 to 3.
void EnterGraph(VtermSession& term) {
  ASSERT_TRUE(term.WaitForText("ENTER - Вход"));
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText("Введите количество вершин в ор.графе :"));
  TypeLine(term, "4");
  ASSERT_TRUE(term.WaitForText("заканчивая перечень вводом нуля"));
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText("достижимы из   1-ой вершины :"));
  for (const char* line : {"2", "5", "3", "7"}) TypeLine(term, line);
  // Window columns 13..68: each accepted arc keeps a row of its own, the next row waits empty.
  EXPECT_EQ(term.Row(1, 13, 67), " ┌────────────────────────────────────────────────────┐");
  EXPECT_EQ(term.Row(2, 13, 67), " │Вводите номера которые достижимы из   1-ой вершины :│");
  EXPECT_EQ(term.Row(3, 13, 67), " ├────────┬───────────────────────────────────────────┤");
  EXPECT_EQ(term.Row(4, 13, 67), " │   2    │   Введите длину дуги (1,2) : 5            │");
  EXPECT_EQ(term.Row(5, 13, 67), " │   3    │   Введите длину дуги (1,3) : 7            │");
  EXPECT_EQ(term.Row(6, 13, 67), " │        │                                           │");
  EXPECT_EQ(term.Colours(13, 4), (CellColours{Black, LightGrey}));
  EXPECT_EQ(term.CursorColumn(), 18);
  EXPECT_EQ(term.CursorRow(), 6);
  for (const char* line : {"0", "3", "1", "0", "1", "3", "0", "0"}) TypeLine(term, line);
  ASSERT_TRUE(term.WaitForText("ENTER - Изобразить"));
}

TEST(Pass, GraphPictureQueryReportAndSecondPrompt) {
  VtermSession term;
  EnterGraph(term);
  term.Send("\r");
  ASSERT_TRUE(term.WaitUntil([&] { return FindLabel(term, U'4', 80, 25).first != 0; }));
  term.Pump(100);
  EXPECT_EQ(FindLabel(term, U'1', 80, 25), std::make_pair(72, 13));
  EXPECT_EQ(FindLabel(term, U'2', 80, 25), std::make_pair(40, 24));
  EXPECT_EQ(FindLabel(term, U'3', 80, 25), std::make_pair(8, 13));
  EXPECT_EQ(FindLabel(term, U'4', 80, 25), std::make_pair(40, 2));
  for (int column = 12; column <= 68; ++column)  // the arcs 1→3 and 3→1 along the horizontal axis
    EXPECT_EQ(term.Colours(column, 13), (CellColours{Red, Cyan})) << "column " << column;

  term.Send("x");  // any key closes the picture: a blank text screen, then the path query
  ASSERT_TRUE(term.WaitForText("Введите начальную вершину пути :"));
  EXPECT_EQ(term.Row(11, 18, 61), " ║ Введите начальную вершину пути :        ║");
  EXPECT_EQ(term.CursorColumn(), 55);
  EXPECT_EQ(term.CursorRow(), 11);
  TypeLine(term, "1");
  ASSERT_TRUE(term.WaitForText("Введите конечную вершину пути :"));
  EXPECT_EQ(term.Row(11, 18, 61), " ║  Введите конечную вершину пути :        ║");
  TypeLine(term, "3");

  ASSERT_TRUE(term.WaitForText("Найден путь из вершины 1 в 3 длины 6 :"));
  EXPECT_EQ(term.Row(3, 16, 65), "╒═══════════════ Результат поиска : ═════════════╕");
  EXPECT_EQ(term.Row(4, 19, 56), "Найден путь из вершины 1 в 3 длины 6 :");
  EXPECT_EQ(term.Row(5, 19, 29), "1 ■► 2 ■► 3");
  EXPECT_EQ(term.Colours(19, 4), (CellColours{LightMagenta, Black}));
  EXPECT_NE(term.Row(21).find("ENTER - Изобразить"), std::string::npos);  // the prompt below the report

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
  ASSERT_TRUE(term.WaitUntil([&] { return FindLabel(term, U'4', 120, 40).first != 0; }));
  auto [x1, y1] = FindLabel(term, U'1', 120, 40);
  auto [x3, y3] = FindLabel(term, U'3', 120, 40);
  EXPECT_GT(x1 - x3, 100);  // the ellipse spans the wider window
  EXPECT_EQ(y1, y3);
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText("Введите начальную вершину пути :"));
  EXPECT_EQ(FindLabel(term, U'1', 120, 40).first, 0);  // the picture is gone
}

}  // namespace
