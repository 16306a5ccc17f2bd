// The graph entry dialogue driven by a scripted keyboard, read back from the screen model.
#include "app/dialogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console/colours.h"
#include "support/box_matcher.h"
#include "support/dialogue_text.h"
#include "support/screen_text.h"
#include "support/scripted_keyboard.h"

namespace app {
namespace {

using console::Console;
using console::Screen;
using graph::Model;
using support::ArcRow;
using support::Colours;
using support::LengthAnswered;
using support::RowTexts;
using support::ScriptEnded;

const std::string Digits40 = "1234567890123456789012345678901234567890";

size_t Keys(std::string_view typed) { return support::Typed(typed).size(); }

// Cells and cursor alike, with both screens in the message when they differ.
testing::AssertionResult SameScreen(const Screen& expected, const Screen& actual) {
  for (int row = 1; row <= console::Rows; ++row) {
    for (int column = 1; column <= console::Columns; ++column) {
      if (expected.At(column, row) == actual.At(column, row)) continue;
      return testing::AssertionFailure()
             << "cell " << column << "," << row << " differs\nexpected:\n"
             << support::ScreenText(expected) << "actual:\n"
             << support::ScreenText(actual);
    }
  }
  if (expected.CursorColumn() != actual.CursorColumn() ||
      expected.CursorRow() != actual.CursorRow()) {
    return testing::AssertionFailure()
           << "cursor at " << actual.CursorColumn() << "," << actual.CursorRow() << ", expected "
           << expected.CursorColumn() << "," << expected.CursorRow();
  }
  return testing::AssertionSuccess();
}

// Every cell outside the rectangle is a blank on black.
testing::AssertionResult BlackOutside(const Screen& screen, int x1, int y1, int x2, int y2) {
  return support::BlankOutside(screen, {support::Box{x1, y1, x2, y2, console::Black, {}}});
}

// The arc lists' window shows its text colour on its background throughout.
std::set<Colours> ListColours() {
  return {{app::ArcLists.foreground, app::ArcLists.background % 8}};
}

// A keyboard playing `typed`, and the screen as it stood at each wait for a key: atKey[k] is
// the screen when key k (from 0) was asked for, the last one when the script had run out.
class Dialogue : public testing::Test {
 protected:
  Dialogue() {
    keyboard.beforeKey = [this] { atKey.push_back(screen); };
    model.NextArc = 1;  // as the vertex count leaves it
  }

  void Type(std::string_view typed) { keyboard.Type(typed); }

  // Runs the stages in order; true when they ended without waiting for a key beyond the script.
  bool Run(std::initializer_list<void (*)(Console&, Model&)> stages) {
    try {
      for (auto stage : stages) stage(console, model);
    } catch (const ScriptEnded&) {
      return false;
    }
    return keyboard.Remaining() == 0;
  }

  Screen screen;
  support::ScriptedKeyboard keyboard;
  Console console{screen, keyboard};
  Model model;
  std::vector<Screen> atKey;
};

void Help(Console& console, Model&) { ShowArcHelp(console); }

// ---- Refusals: each prompt asks again, exactly as it first asked ----

// A prompt, the keys that lead to it, and a good answer with whatever ends its stage.
struct Prompt {
  const char* name;
  std::string before;
  std::string answer;
  void (*stage)(Console&, Model&);
  uint16_t expected;
  uint16_t (*stored)(const Model&);
};

// Vertex count; then, with 3 vertices: the first head and length of vertex 1, the path ends.
// clang-format off
const Prompt Count{"Count", "", "7\n", AskVertexCount, 7, [](const Model& m) { return m.VertexCount; }};
const Prompt Head{"Head", "", "2\n5\n0\n0\n0\n", EnterArcLists, 2, [](const Model& m) { return m.Arcs[1].Target; }};
const Prompt Length{"Length", "2\n", "9\n0\n0\n0\n", EnterArcLists, 9, [](const Model& m) { return m.Arcs[1].Length; }};
const Prompt Start{"Start", "", "2\n3\n", AskPathEnds, 2, [](const Model& m) { return m.StartVertex; }};
const Prompt End{"End", "1\n", "3\n", AskPathEnds, 3, [](const Model& m) { return m.EndVertex; }};
// clang-format on

struct Refusal {
  const Prompt* prompt;
  std::string typed;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << refusal.prompt->name << " refuses \"" << refusal.typed << "\"";
}

class Refused : public Dialogue, public testing::WithParamInterface<Refusal> {};

TEST_P(Refused, AsksAgainAsAtFirstAndStoresNothing) {
  const Prompt& prompt = *GetParam().prompt;
  model.VertexCount = 3;
  Type(prompt.before + GetParam().typed + "\n" + prompt.answer);
  EXPECT_TRUE(Run({prompt.stage}));

  const size_t asked = Keys(prompt.before);
  const size_t askedAgain = asked + Keys(GetParam().typed) + 1;
  ASSERT_GT(atKey.size(), askedAgain);
  EXPECT_TRUE(SameScreen(atKey[asked], atKey[askedAgain]));
  EXPECT_EQ(prompt.stored(model), prompt.expected);
  EXPECT_EQ(model.NextArc,
            prompt.stage == EnterArcLists ? 2 : 1);  // the refused entry took no slot
}

std::vector<Refusal> Refusals() {
  std::vector<Refusal> cases;
  for (const Prompt* prompt : {&Count, &Head, &Length, &Start, &End}) {
    for (const char* typed : {"abc", "-", "+", "$", "12x"}) cases.push_back({prompt, typed});
    cases.push_back({prompt, Digits40});
    cases.push_back({prompt, "-1"});
    // After an empty line, which is no answer. (A head typed below its row is asked again on the
    // row it was typed on, as every refused head is.)
    if (prompt != &Head) cases.push_back({prompt, "\n0x"});
  }
  for (const char* typed : {"0", "11", "-3", "65537"}) cases.push_back({&Count, typed});
  for (const char* typed : {"1", "4", "65538"}) cases.push_back({&Head, typed});  // itself, above N
  for (const std::string& typed : {std::to_string(graph::MaxLength + 1), std::string("65536"),
                                   std::string("-65536"), std::string("2147483647")})
    cases.push_back({&Length, typed});
  for (const Prompt* prompt : {&Start, &End}) {
    for (const char* typed : {"0", "4", "65537"}) cases.push_back({prompt, typed});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Prompts, Refused, testing::ValuesIn(Refusals()),
                         [](const testing::TestParamInfo<Refusal>& param) {
                           return std::string(param.param.prompt->name) + "_" +
                                  std::to_string(param.index);
                         });

TEST_F(Dialogue, TakesTheBoundsOfEachRange) {
  Type("10\n");
  ASSERT_TRUE(Run({AskVertexCount}));
  EXPECT_EQ(model.VertexCount, 10);
  EXPECT_EQ(model.NextArc, 1);
  Type("1\n");
  ASSERT_TRUE(Run({AskVertexCount}));
  EXPECT_EQ(model.VertexCount, 1);

  model.VertexCount = 3;
  // The longest arc, in decimal and in hexadecimal.
  const std::string longest = std::to_string(graph::MaxLength);
  char hex[8];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(graph::MaxLength));
  Type("2\n0\n3\n" + longest + "\n$2\n$" + hex + "\n0\n0\n0\n");
  ASSERT_TRUE(Run({EnterArcLists}));
  EXPECT_EQ(model.Arcs[1], (graph::Arc{2, 0}));
  EXPECT_EQ(model.Arcs[2], (graph::Arc{3, graph::MaxLength}));
  EXPECT_EQ(model.Arcs[3], (graph::Arc{2, graph::MaxLength}));

  Type("3\n3\n");
  ASSERT_TRUE(Run({AskPathEnds}));
  EXPECT_EQ(model.StartVertex, 3);
  EXPECT_EQ(model.EndVertex, 3);  // the same vertex at both ends is a query like any other
}

TEST_F(Dialogue, AnEmptyLineIsNoAnswerAndEscClearsWhatIsTyped) {
  Type(
      "\n12\x1b"
      "5\n");
  ASSERT_TRUE(Run({AskVertexCount}));
  EXPECT_EQ(model.VertexCount, 5);
  // After the empty line the box stands as it was, the cursor on the row below the answer.
  Screen asked = atKey[0];
  asked.GotoXY(1, 4);
  EXPECT_TRUE(SameScreen(asked, atKey[1]));
}

TEST_F(Dialogue, EveryKeyLeavesTheHelpBox) {
  for (console::Key key :
       {support::key::Esc, support::key::Enter, console::Key{'q', 0}, support::key::F1}) {
    keyboard.Press(key);
    EXPECT_TRUE(Run({Help}));
  }
}

// ---- The arc lists ----

TEST_F(Dialogue, ArcRowsKeepHeadPromptAndLengthAndTheClosingZeroStays) {
  model.VertexCount = 2;
  // Vertex 1 has no arcs; vertex 2 offers itself (refused), then 1 twice with two lengths.
  Type("0\n1\n7\n2\n1\n2\n0\n");
  ASSERT_TRUE(Run({EnterArcLists}));

  std::vector<std::string> rows{std::string(ArcListTop),
                                ArcListTitle(2),
                                std::string(ArcListRule),
                                ArcRow("1", LengthAnswered(2, 1, "7")),
                                ArcRow("1", LengthAnswered(2, 1, "2")),
                                ArcRow("0")};
  rows.resize(25);
  EXPECT_EQ(RowTexts(screen, 1, 25, 13, 68), rows);
  EXPECT_EQ(screen.CursorColumn(), 13);
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(support::ColoursIn(screen, 13, 1, 68, 25), ListColours());
  EXPECT_TRUE(BlackOutside(screen, 13, 1, 68, 25));

  // Parallel arcs are two arcs in the table and one member of the set; vertex 1 has none.
  EXPECT_EQ(model.Arcs[1], (graph::Arc{1, 7}));
  EXPECT_EQ(model.Arcs[2], (graph::Arc{1, 2}));
  EXPECT_EQ(model.NextArc, 3);
  EXPECT_EQ(model.FirstArc[1], 1);
  EXPECT_EQ(model.FirstArc[2], 1);
  EXPECT_EQ(model.FirstArc[3], 3);
  EXPECT_TRUE(model.Adjacency[1].Empty());
  EXPECT_EQ(model.Adjacency[2].bits, 1u << 1);
}

TEST_F(Dialogue, ArcListsStartFromEmptySetsAndTheGivenNextArc) {
  model.VertexCount = 3;
  for (int i = 1; i <= 10; ++i) model.Adjacency[i].bits = 0x7fe;
  model.NextArc = 1;
  Type("3\n4\n0\n0\n1\n5\n2\n6\n0\n");
  ASSERT_TRUE(Run({EnterArcLists}));
  EXPECT_EQ(model.Adjacency[1].bits, 1u << 3);
  EXPECT_TRUE(model.Adjacency[2].Empty());
  EXPECT_EQ(model.Adjacency[3].bits, 1u << 1 | 1u << 2);
  EXPECT_EQ(model.Adjacency[4].bits, 0x7fe);  // beyond N: left as it was
  EXPECT_EQ((std::vector<uint16_t>{model.FirstArc[1], model.FirstArc[2], model.FirstArc[3],
                                   model.FirstArc[4]}),
            (std::vector<uint16_t>{1, 2, 2, 4}));
  EXPECT_EQ(model.Arcs[1], (graph::Arc{3, 4}));
  EXPECT_EQ(model.Arcs[2], (graph::Arc{1, 5}));
  EXPECT_EQ(model.Arcs[3], (graph::Arc{2, 6}));
}

TEST_F(Dialogue, ALengthTakenFromTheRestOfALineIsAskedAgainBehindThePrompt) {
  model.VertexCount = 3;
  Type("2 -1\n7\n0\n0\n0\n");
  ASSERT_TRUE(Run({EnterArcLists}));
  EXPECT_EQ(model.Arcs[1], (graph::Arc{2, 7}));
  // The wait after the refused -1: nothing was typed, the cursor is still behind the prompt.
  const Screen& waiting = atKey[Keys("2 -1\n")];
  EXPECT_EQ(support::RowText(waiting, 4, 13, 67), ArcRow("2 -1", LengthPrompt(1, 2)));
  EXPECT_EQ(waiting.CursorColumn(), 12 + 42);
  EXPECT_EQ(waiting.CursorRow(), 4);
}

// 23 parallel arcs 1 -> 2 with lengths 1..23: the list outgrows the window.
std::string LongList() {
  std::string typed;
  for (int k = 1; k <= 23; ++k) typed += "2\n" + std::to_string(k) + "\n";
  return typed;
}

TEST_F(Dialogue, ALongListScrollsTheHeaderOutOfTheWindow) {
  model.VertexCount = 2;
  Type(LongList() + "0\n0\n");
  ASSERT_TRUE(Run({EnterArcLists}));
  const Screen& waiting = atKey[Keys(LongList())];  // the 24th row waits for its head
  std::vector<std::string> rows;
  for (int k = 1; k <= 23; ++k) {
    rows.push_back(ArcRow("2", LengthAnswered(1, 2, std::to_string(k))));
  }
  rows.push_back(ArcRow(""));
  rows.emplace_back();
  EXPECT_EQ(RowTexts(waiting, 1, 25, 13, 68), rows);
  EXPECT_EQ(waiting.CursorColumn(), 18);
  EXPECT_EQ(waiting.CursorRow(), 24);
  EXPECT_EQ(support::ColoursIn(waiting, 13, 1, 68, 25), ListColours());
  EXPECT_TRUE(BlackOutside(waiting, 13, 1, 68, 25));

  // The header has left row by row: the 22nd row took the top line away.
  const Screen& row22 = atKey[Keys(LongList().substr(0, LongList().find("2\n22\n")))];
  EXPECT_EQ(support::RowText(row22, 1, 13, 67), ArcListTitle(1));
  EXPECT_EQ(model.NextArc, 24);
  EXPECT_EQ(model.Arcs[23], (graph::Arc{2, 23}));
}

TEST_F(Dialogue, ALongLengthThatScrollsTheWindowIsAskedAgainOnThePromptsRow) {
  model.VertexCount = 2;
  // The 24th arc's prompt stands on row 24; the 40 digits wrap onto row 25 and their Enter
  // scrolls the window, so the prompt is on row 23 when it is asked again.
  Type(LongList() + "2\n" + Digits40 + "\n" + "99\n0\n0\n");
  ASSERT_TRUE(Run({EnterArcLists}));
  EXPECT_EQ(model.Arcs[24], (graph::Arc{2, 99}));

  const size_t asked = Keys(LongList() + "2\n");
  const Screen& before = atKey[asked];
  const Screen& again = atKey[asked + Keys(Digits40) + 1];
  EXPECT_EQ(RowTexts(again, 1, 23, 13, 68), RowTexts(before, 2, 24, 13, 68));
  EXPECT_EQ(RowTexts(again, 24, 25, 13, 68), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(support::ColoursIn(again, 13, 1, 68, 25), ListColours());
  EXPECT_EQ(again.CursorColumn(), before.CursorColumn());
  EXPECT_EQ(again.CursorRow(), 23);
}

TEST_F(Dialogue, The91stArcIsRefusedWithAMessageOnItsRow) {
  model.VertexCount = 2;
  std::string ninety;
  for (int k = 1; k <= 90; ++k) ninety += "2\n" + std::to_string(k) + "\n";
  Type(ninety + "2\n0\n1\n3\n0\n");
  ASSERT_TRUE(Run({EnterArcLists}));

  const Screen& waiting = atKey[Keys(ninety + "2\n")];
  EXPECT_EQ(RowTexts(waiting, 22, 25, 13, 68),
            (std::vector<std::string>{ArcRow("2", LengthAnswered(1, 2, "90")),
                                      ArcRow("2", TableFull), ArcRow(""), ""}));
  EXPECT_EQ(waiting.CursorColumn(), 18);
  EXPECT_EQ(waiting.CursorRow(), 24);

  // Vertex 2's head 1 is refused alike; its "3" is then a head above N, and 0 ends the list.
  EXPECT_EQ(model.NextArc, 91);
  EXPECT_EQ(model.FirstArc[2], 91);
  EXPECT_EQ(model.FirstArc[3], 91);
  EXPECT_EQ(model.Arcs[90], (graph::Arc{2, 90}));
  EXPECT_TRUE(model.Adjacency[2].Empty());
}

// ---- Type-ahead: Read keeps the rest of a line, ReadLn drops it ----

TEST_F(Dialogue, TheRestOfTheCountLineIsTheFirstHead) {
  Type(
      "3 2\n"
      "h"
      "5\n0\n0\n0\n");
  ASSERT_TRUE(Run({AskVertexCount, Help, EnterArcLists}));
  EXPECT_EQ(model.VertexCount, 3);
  EXPECT_EQ(model.Arcs[1], (graph::Arc{2, 5}));
  EXPECT_EQ(model.NextArc, 2);
  // Taken without echo at the head cell of row 4, so the prompt goes to the row above it.
  const std::string prompt = LengthPrompt(1, 2);
  EXPECT_EQ(support::RowText(atKey[Keys("3 2\nh")], 3, 27, 26 + support::CharacterCount(prompt)),
            prompt);
}

TEST_F(Dialogue, TheRestOfAHeadLineIsItsLength) {
  model.VertexCount = 3;
  Type("2 7\n0\n0\n0\n");
  ASSERT_TRUE(Run({EnterArcLists}));
  EXPECT_EQ(model.Arcs[1], (graph::Arc{2, 7}));
  EXPECT_EQ(model.FirstArc[2], 2);
}

TEST_F(Dialogue, TheRestOfTheLastListsLineIsTheStartVertex) {
  model.VertexCount = 5;
  Type("0\n0\n0\n0\n0 4\n3\n");
  ASSERT_TRUE(Run({EnterArcLists, AskPathEnds}));
  EXPECT_EQ(model.StartVertex, 4);
  EXPECT_EQ(model.EndVertex, 3);
}

TEST_F(Dialogue, TheRestOfTheStartVertexLineIsDropped) {
  model.VertexCount = 5;
  Type("2 5\n3\n");
  ASSERT_TRUE(Run({AskPathEnds}));
  EXPECT_EQ(model.StartVertex, 2);
  EXPECT_EQ(model.EndVertex, 3);
}

}  // namespace
}  // namespace app
