// Every screen of the program as it waits for a key, spelled out once: the text of every row, the
// colours of its boxes and where the cursor waits. The other tests take the texts and colours
// from the program's own boxes and constants, so that a changed text fails here, naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "console/colours.h"
#include "graph/link_form.h"
#include "support/dialogue_text.h"
#include "support/fake_pictures.h"
#include "support/screen_text.h"
#include "support/scripted_keyboard.h"
#include "terminal/terminal.h"

namespace app {
namespace {

using namespace console;  // the colours

// A rectangle of cells showing text of one colour on one background; a blank shows no text colour.
struct Area {
  // Corners are screen columns and rows counted from 1, both ends included: {21, 8, 59, 13} is 39
  // columns by 6 rows.
  int x1, y1, x2, y2;
  // The background is compared with what the cell holds, and the screen keeps that mod 8, so a
  // bright colour of 8 or more could not match here.
  int foreground, background;
};

// The cases below fill this with designated initialisers, which must follow the order of
// declaration, so moving a member means reordering the cases too.
struct Golden {
  std::string name;
  // "\r" answers a menu or prompt, "\n" ends a typed number and "h" closes the help box.
  // "\r4\nh2\n5\n" thus starts a pass, asks for 4 vertices, leaves the help and enters the arc
  // 1->2 of length 5.
  std::string keys;               // typed from the start of the program
  std::vector<std::string> rows;  // rows 1.. of the screen, without trailing blanks; the rest empty
  // Where two areas overlap, the later one in the list decides the colours.
  std::vector<Area> areas;        // outside them, blanks on black
  // Counted on the whole screen, not within a window: 24,23 on the start screen is the first
  // column of the menu box's last row.
  int cursorColumn, cursorRow;
  bool refused = false;  // the picture cannot be shown
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const Golden& golden, std::ostream* out) { *out << golden.name; }

// An arc lists' row as spelled here: the head typed in its cell and the text behind it in the
// next.
std::string SpelledArcRow(const std::string& head, const std::string& text = "") {
  return support::ArcRow(head, text,
                         {.empty = " │        │                                           │",
                          .headColumn = 6,
                          .lengthColumn = 15});
}

// The screen at the wait for the key after `keys`.
struct Program {
  // The whole run happens in the constructor. The keys and the refusal must be set first, since
  // RunProgram uses them up to the point where the script ends.
  explicit Program(const Golden& golden) {
    keyboard.Type(golden.keys);
    pictures.refuse = golden.refused;
    // Running out of keys is how a case normally stops: the exception leaves RunProgram at the
    // wait for the next key, and the screen stays as it was then for the checks.
    try {
      RunProgram(console, pictures, model);
    } catch (const support::ScriptEnded&) {
    }
  }
  // Members are built in the order they are declared, so the screen and keyboard must stay above
  // the console made from them.
  Screen screen;
  support::ScriptedKeyboard keyboard;
  Console console{screen, keyboard};
  support::FakePictures pictures;
  graph::Model model;
};

// Takes the rows by value to lengthen them to the full screen. A case can therefore stop at its
// last row with text, and stray text further down still fails.
testing::AssertionResult ShowsRows(const Screen& screen, std::vector<std::string> rows) {
  rows.resize(Rows);
  const std::vector<std::string> shown = support::RowTexts(screen, 1, Rows);
  for (size_t row = 0; row < rows.size(); ++row) {
    if (shown[row] == rows[row]) continue;
    // Stops at the first row that differs and adds the whole screen, since one shifted row usually
    // moves its neighbours too.
    return testing::AssertionFailure() << "row " << row + 1 << " shows\n\"" << shown[row]
                                       << "\"\ninstead of\n\"" << rows[row] << "\"\nthe screen:\n"
                                       << support::ScreenText(screen);
  }
  return testing::AssertionSuccess();
}

// Looks at colours alone and leaves the glyphs to ShowsRows. A blank needs just the right
// background, because its text colour cannot be seen and depends on what was written before.
testing::AssertionResult ShowsColours(const Screen& screen, const std::vector<Area>& areas) {
  for (int row = 1; row <= Rows; ++row) {
    for (int column = 1; column <= Columns; ++column) {
      // The default for a cell outside the areas. Light grey text on black would pass here, but
      // ShowsRows catches it as unexpected text.
      Area wanted{column, row, column, row, LightGray, Black};  // a blank on black
      // No break on a match, so that the last area covering the cell wins.
      for (const Area& area : areas)
        if (column >= area.x1 && column <= area.x2 && row >= area.y1 && row <= area.y2)
          wanted = area;
      const Cell& cell = screen.At(column, row);
      const bool blank = cell.glyph == ' ';
      if (cell.background == wanted.background && (blank || cell.foreground == wanted.foreground))
        continue;
      return testing::AssertionFailure()
             << "cell " << column << "," << row << " is " << int{cell.foreground} << " on "
             << int{cell.background} << " instead of " << wanted.foreground << " on "
             << wanted.background;
    }
  }
  return testing::AssertionSuccess();
}

class GoldenScreen : public testing::TestWithParam<Golden> {};

TEST_P(GoldenScreen, ShowsExactlyItsTextColoursAndCursor) {
  const Golden& golden = GetParam();
  // The program has already run to its last key when this line is done; what follows just reads
  // the screen.
  const Program run(golden);
  // EXPECT rather than ASSERT, so that one run reports wrong text, colours and cursor together.
  EXPECT_TRUE(ShowsRows(run.screen, golden.rows));
  EXPECT_TRUE(ShowsColours(run.screen, golden.areas));
  EXPECT_EQ(run.screen.CursorColumn(), golden.cursorColumn);
  EXPECT_EQ(run.screen.CursorRow(), golden.cursorRow);
}

// The boxes' places and colours, as the screen shows them.
const Area TitleArea{21, 8, 59, 13, Black, LightGray};
const Area StartMenuArea{24, 19, 56, 23, Black, Brown};
const Area CountArea{16, 9, 63, 13, Black, Green};
const Area HelpArea{10, 9, 70, 14, Black, Brown};
// The arc lists take the full height of the screen, all 25 rows, even where just a few rows hold
// text.
const Area ListsArea{13, 1, 68, 25, Black, LightGray};
const Area PromptArea{21, 19, 59, 23, Black, Brown};
const Area PathEndArea{18, 9, 62, 13, Black, LightGray};
const Area ContinueArea{21, 8, 59, 12, Black, LightGray};

// The rows a box shows on a blank screen: its window's first row blank, its lines from the second
// row, each from the window's left column.
std::vector<std::string> BoxAt(int x1, int y1, const std::vector<std::string>& lines) {
  // Index 0 is screen row 1, so y1 empty rows put the first line in row y1 + 1: with y1 = 8 the
  // text starts in row 9, below the window's blank row 8.
  std::vector<std::string> rows(static_cast<size_t>(y1));
  // x1 - 1 blanks bring the line to column x1. Lines must carry no trailing blanks, as the rows of
  // the screen are read without them.
  for (const std::string& line : lines)
    rows.push_back(std::string(static_cast<size_t>(x1 - 1), ' ') + line);
  return rows;
}
// Two boxes on one screen, the second below the first.
std::vector<std::string> Both(std::vector<std::string> above,
                              const std::vector<std::string>& below) {
  // The result needs the height of the taller one, or the loop below would write past the end of
  // `above`.
  above.resize(std::max(above.size(), below.size()));
  // Rows are replaced whole, not merged, so two boxes may not share a row.
  for (size_t row = 0; row < below.size(); ++row)
    if (!below[row].empty()) above[row] = below[row];
  return above;
}

// What `minpath --graph` and the page's links say of a malformed graph, after "граф не введён: ".
TEST(GoldenTexts, WhatIsWrongWithAGraphsForm) {
  EXPECT_EQ(graph::VertexCountFault(), "число вершин не от 1 до 10");
  EXPECT_EQ(graph::ListCountFault(), "не то число перечней дуг");
  EXPECT_EQ(graph::ArcFault(2, "2:5"), "дуга «2:5» вершины 2");
  EXPECT_EQ(graph::LengthFault(1, 3), "длина дуги 1→3 не от 0 до 65535");
  EXPECT_EQ(graph::ArcCountFault(), "дуг больше 90");
  EXPECT_EQ(graph::EndsFault("1-9"), "концы пути «1-9»");
}

// What the terminal shows while its window is too small, and the program's last line when the
// terminal has closed under it.
TEST(GoldenTexts, TheTerminalsMessages) {
  EXPECT_EQ(terminal::TooSmallMessage, "Увеличьте окно терминала до 80 × 25 (Esc — выход)");
  EXPECT_EQ(terminal::TooSmallAsciiMessage, "Window too small: 80 x 25 needed (Esc: quit)");
  EXPECT_EQ(terminal::GoneMessage, "minpath: терминал закрыт");
}

// clang-format off
const std::vector<std::string> Prompt = BoxAt(21, 19, {
    " ┌───────────┐    ┌──────────────────┐",
    " │ESC - Выход│    │ENTER - Изобразить│",
    " └───────────┘    └──────────────────┘"});
// The questions for the start and the end vertex share this frame. The end question has one more
// leading blank for its shorter word, which keeps the colon in place and the cursor at 55,11 for
// both.
std::vector<std::string> PathEnd(const std::string& middle) {
  return BoxAt(18, 9, {
      " ╔═════════════════════════════════════════╗",
      middle,
      " ╚═════════════════════════════════════════╝"});
}
const std::string ListTop    = " ┌────────────────────────────────────────────────────┐";
const std::string ListRule   = " ├────────┬───────────────────────────────────────────┤";
// The number must be three characters wide, as in "  1" or " 10", or the right border leaves its
// column.
std::string ListTitle(const std::string& number) {
  return " │Вводите номера которые достижимы из " + number + "-ой вершины :│";
}
// `arc` is the pair as the program prints it, such as "1,2", and `typed` is the echo of the keys
// without the Enter.
std::string Length(const std::string& arc, const std::string& typed) {
  return "Введите длину дуги (" + arc + ") : " + typed;
}
// These lines have no leading blank, so the report's border stands in the window's first column.
// Its areas below start one row after the y1 given to BoxAt and cover the written rows alone.
const std::string ReportTop    = "╒═══════════════ Результат поиска : ═════════════╕";
const std::string ReportMiddle = "│                                                │";
const std::string ReportBottom = "└────────────────────────────────────────────────┘";
// The arc lists' rows from the first row of their window.
std::vector<std::string> ListRows(const std::vector<std::string>& rows) { return BoxAt(13, 0, rows); }

std::vector<std::string> NinetyArcs() {
  std::vector<std::string> rows;
  for (int k = 69; k <= 90; ++k) rows.push_back(SpelledArcRow("2", Length("1,2", std::to_string(k))));
  rows.push_back(SpelledArcRow("2", "Не более 90 дуг: дуга не принята"));
  rows.push_back(SpelledArcRow(""));
  return ListRows(rows);
}
std::string NinetyArcsKeys() {
  std::string keys = "\r2\nh";
  for (int k = 1; k <= 90; ++k) keys += "2\n" + std::to_string(k) + "\n";
  return keys + "2\n";
}

// Four vertices: 1->2 (1), 1->3 (5), 2->3 (1); the path from 1 to 3 goes through 2.
const std::string FourVertices = "\r4\nh2\n1\n3\n5\n0\n3\n1\n0\n0\n0\n";

INSTANTIATE_TEST_SUITE_P(Screens, GoldenScreen, testing::Values(
    Golden{.name = "StartScreen", .keys = "",
           .rows = Both(BoxAt(21, 8, {
               " ╔═══════════════════════════════════╗",
               " ║     Поиск минимального пути в     ║",
               " ║ нагруженном ориентированном графе ║",
               " ╚═══════════════════════════════════╝"}), BoxAt(24, 19, {
               " ┌───────────┐    ┌────────────┐",
               " │ESC - Выход│    │ENTER - Вход│",
               " └───────────┘    └────────────┘"})),
           .areas = {TitleArea, StartMenuArea}, .cursorColumn = 24, .cursorRow = 23},
    Golden{.name = "VertexCount", .keys = "\r",
           .rows = BoxAt(16, 9, {
               " ╔════════════════════════════════════════════╗",
               " ║Введите количество вершин в ор.графе :      ║",
               " ╚════════════════════════════════════════════╝"}),
           .areas = {CountArea}, .cursorColumn = 57, .cursorRow = 11},
    Golden{.name = "ArcHelp", .keys = "\r4\n",
           .rows = BoxAt(10, 9, {
               " ╔═════════════════════════════════════════════════════════╗",
               " ║ Вводите номера вершин которые достижимы из j-ой вершины ║",
               " ║          заканчивая перечень вводом нуля                ║",
               " ╚═════════════════════════════════════════════════════════╝"}),
           .areas = {HelpArea}, .cursorColumn = 10, .cursorRow = 14},
    Golden{.name = "ArcListWithTwoArcs", .keys = "\r4\nh2\n5\n3\n7\n",
           .rows = ListRows({ListTop, ListTitle("  1"), ListRule, SpelledArcRow("2", Length("1,2", "5")),
                             SpelledArcRow("3", Length("1,3", "7")), SpelledArcRow("")}),
           .areas = {ListsArea}, .cursorColumn = 18, .cursorRow = 6},
    Golden{.name = "ArcListOfVertex10", .keys = "\r10\nh0\n0\n0\n0\n0\n0\n0\n0\n0\n",
           .rows = ListRows({ListTop, ListTitle(" 10"), ListRule, SpelledArcRow("")}),
           .areas = {ListsArea}, .cursorColumn = 18, .cursorRow = 4},
    Golden{.name = "The91stArcIsRefused", .keys = NinetyArcsKeys(), .rows = NinetyArcs(),
           .areas = {ListsArea}, .cursorColumn = 18, .cursorRow = 24},
    Golden{.name = "PicturePrompt", .keys = "\r1\nh0\n",
           .rows = Prompt, .areas = {PromptArea},
           .cursorColumn = 21, .cursorRow = 23},
    Golden{.name = "PictureRefused", .keys = "\r1\nh0\n\r", .rows = BoxAt(21, 19, {
               " Изображение не может быть показано",
               " Нажмите любую клавишу"}),
           .areas = {PromptArea}, .cursorColumn = 21, .cursorRow = 22, .refused = true},
    Golden{.name = "StartVertex", .keys = "\r1\nh0\n\x1b",
           .rows = PathEnd(" ║ Введите начальную вершину пути :        ║"),
           .areas = {PathEndArea}, .cursorColumn = 55, .cursorRow = 11},
    Golden{.name = "EndVertex", .keys = "\r1\nh0\n\x1b" "1\n",
           .rows = PathEnd(" ║  Введите конечную вершину пути :        ║"),
           .areas = {PathEndArea}, .cursorColumn = 55, .cursorRow = 11},
    Golden{.name = "PathFoundAndThePromptBelow", .keys = FourVertices + "\x1b" "1\n3\n",
           .rows = Both(BoxAt(16, 2, {ReportTop,
                                      "│  Найден путь из вершины 1 в 3 длины 2 :        │",
                                      "│  1 ■► 2 ■► 3                                   │",
                                      ReportMiddle, ReportBottom}), Prompt),
           .areas = {{16, 3, 65, 7, LightMagenta, Black}, PromptArea},
           .cursorColumn = 21, .cursorRow = 23},
    Golden{.name = "NoPathAndThePromptBelow", .keys = "\r2\nh0\n0\n\x1b" "1\n2\n",
           .rows = Both(BoxAt(16, 9, {ReportTop,
                                      "│     Вершина 2 недостижима из вершины 1         │",
                                      ReportBottom}), Prompt),
           .areas = {{16, 10, 65, 12, LightMagenta, Black}, PromptArea},
           .cursorColumn = 21, .cursorRow = 23},
    Golden{.name = "ContinueMenu", .keys = "\r1\nh0\n\x1b" "1\n1\n\x1b",
           .rows = BoxAt(21, 8, {
               " ┌───────────┐    ┌──────────────────┐",
               " │ESC - Выход│    │ENTER - Продолжить│",
               " └───────────┘    └──────────────────┘"}),
           .areas = {ContinueArea}, .cursorColumn = 21, .cursorRow = 12}),
    [](const testing::TestParamInfo<Golden>& param) { return param.param.name; });
// clang-format on

}  // namespace
}  // namespace app
