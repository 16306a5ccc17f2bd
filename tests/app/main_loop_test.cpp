// The main loop driven by a scripted keyboard: the start screen, the menus and whole passes.
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogue.h"
#include "console/colours.h"
#include "console/keys.h"
#include "support/fake_pictures.h"
#include "support/screen_text.h"
#include "support/scripted_keyboard.h"

namespace app {
namespace {

using console::Screen;
using support::ScriptEnded;
namespace key = support::key;

const std::string Esc(1, console::Esc);

// A pass over one vertex without arcs, both pictures skipped with Esc at their prompts.
// `helpKey` is empty when the key that started the pass left a scan code: the help box takes it.
std::string OneVertexPass(const std::string& helpKey = "h") {
  return "1\n" + helpKey + "0\n" + Esc + "1\n1\n" + Esc;
}

size_t Keys(std::string_view typed) { return support::Typed(typed).size(); }

// Every cell as the boxes make it, their text colour on their background (kept mod 8); outside
// them a blank on black in `outsideText`. Cells are compared whole: glyph, text colour and
// background.
testing::AssertionResult ShowsOnly(const Screen& screen,
                                   const std::vector<const console::Box*>& boxes,
                                   uint8_t outsideText) {
  const auto inside = [](const console::Box& box, int column, int row) {
    const console::Window& window = box.window;
    return column >= window.x1 && column <= window.x2 && row >= window.y1 && row <= window.y2;
  };
  for (const console::Box* box : boxes) {
    const console::Window& window = box->window;
    for (int row = window.y1; row <= window.y2; ++row) {
      for (int column = window.x1; column <= window.x2; ++column) {
        const console::Cell& cell = screen.At(column, row);
        if (cell.background != box->background % 8 || cell.foreground != box->foreground) {
          return testing::AssertionFailure()
                 << "cell " << column << "," << row << " is " << int{cell.foreground} << " on "
                 << int{cell.background};
        }
      }
    }
    const std::vector<std::string> shown =
        support::RowTexts(screen, window.y1, window.y2, window.x1, window.x2);
    std::vector<std::string> wanted{""};
    for (std::string_view line : box->lines) wanted.emplace_back(line);
    wanted.resize(shown.size());
    if (shown != wanted) {
      return testing::AssertionFailure()
             << "the box at " << window.x1 << "," << window.y1 << " shows\n"
             << support::ScreenText(screen);
    }
  }
  for (int row = 1; row <= console::Rows; ++row) {
    for (int column = 1; column <= console::Columns; ++column) {
      bool inBox = false;
      for (const console::Box* box : boxes) inBox = inBox || inside(*box, column, row);
      if (inBox || screen.At(column, row) == console::Cell{' ', outsideText, 0}) continue;
      return testing::AssertionFailure()
             << "cell " << column << "," << row << " is not a blank on black\n"
             << support::ScreenText(screen);
    }
  }
  return testing::AssertionSuccess();
}

class MainLoop : public testing::Test {
 protected:
  MainLoop() {
    keyboard.beforeKey = [this] { atKey.push_back(screen); };
  }

  // True when RunProgram returned having taken exactly the keys of the script.
  bool Run() {
    try {
      RunProgram(console, pictures, model);
    } catch (const ScriptEnded&) {
      return false;
    }
    return keyboard.Remaining() == 0;
  }

  Screen screen;
  support::ScriptedKeyboard keyboard;
  console::Console console{screen, keyboard};
  support::FakePictures pictures;
  graph::Model model;
  std::vector<Screen> atKey;
};

TEST_F(MainLoop, ShowsTheTitleAndTheStartMenuAndEndsOnEscLeavingThemShown) {
  keyboard.Type(Esc);
  ASSERT_TRUE(Run());
  ASSERT_EQ(atKey.size(), 1u);
  // Outside the boxes the text colour is still the one the screen began with.
  EXPECT_TRUE(ShowsOnly(atKey[0], {&Title, &StartMenu}, console::LightGray));
  EXPECT_EQ(atKey[0].CursorColumn(), 24);
  EXPECT_EQ(atKey[0].CursorRow(), 23);
  EXPECT_TRUE(ShowsOnly(screen, {&Title, &StartMenu}, console::LightGray));
  EXPECT_EQ(model.VertexCount, 0);  // no stage ran
  EXPECT_TRUE(pictures.shown.empty());
}

struct StartKey {
  const char* name;
  console::Key key;
};

void PrintTo(const StartKey& start, std::ostream* out) { *out << start.name; }

class AnyKeyButEsc : public MainLoop, public testing::WithParamInterface<StartKey> {};

TEST_P(AnyKeyButEsc, StartsAPassAtEitherMenu) {
  const console::Key start = GetParam().key;
  // A key without a character code leaves its scan code, which the help box takes at once.
  const std::string pass = OneVertexPass(start.code == 0 ? "" : "h");
  keyboard.Press(start).Type(pass).Press(start).Type(pass + Esc);
  ASSERT_TRUE(Run());
  EXPECT_EQ(model.VertexCount, 1);
  // The second pass began with the vertex count box on a cleared screen.
  const Screen& second = atKey[1 + Keys(pass) + 1];
  EXPECT_EQ(support::RowTexts(second, 11, 11, 16, 63)[0], VertexCountQuestion.box.lines[1]);
  EXPECT_EQ(support::RowTexts(second, 9, 9)[0], "");
}

INSTANTIATE_TEST_SUITE_P(Keys, AnyKeyButEsc,
                         testing::Values(StartKey{"Enter", key::Enter}, StartKey{"Space", {' ', 0}},
                                         StartKey{"Letter", {'q', 0}},
                                         StartKey{"CursorKey", key::Up},
                                         StartKey{"FunctionKey", key::F10}),
                         [](const testing::TestParamInfo<StartKey>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(MainLoop, AfterAPassOnlyTheContinueMenuStands) {
  keyboard.Type("\r" + OneVertexPass() + Esc);
  ASSERT_TRUE(Run());
  const Screen& waiting = atKey.back();
  // The text colour outside is what the last picture prompt left; only blanks on black count there.
  const auto outsideText = static_cast<uint8_t>(waiting.At(1, 1).foreground);
  EXPECT_TRUE(ShowsOnly(waiting, {&ContinueMenu}, outsideText));
  EXPECT_EQ(waiting.CursorColumn(), 21);
  EXPECT_EQ(waiting.CursorRow(), 12);
  EXPECT_TRUE(ShowsOnly(screen, {&ContinueMenu}, outsideText));
}

TEST_F(MainLoop, AScanCodeLeftByTheKeyClosingTheSecondPictureAnswersTheContinueMenu) {
  // Pass 1 shows the second picture and closes it with a cursor key; its scan code starts pass 2.
  const std::string firstPass = "\r1\nh0\n" + Esc + "1\n1\n\r";
  keyboard.Type(firstPass).Press(key::Up).Type(OneVertexPass() + Esc);
  ASSERT_TRUE(Run());
  EXPECT_EQ(pictures.shown.size(), 1u);
  EXPECT_EQ(pictures.closes, 1);
}

TEST_F(MainLoop, APassEmptiesTheSetsOfItsVerticesBeforeTheSearchAndShowsThePromptsInOrder) {
  for (graph::VertexSet& set : model.Adjacency)
    set.bits = 0x7fe;  // left by an earlier, larger graph
  // 4 vertices: 1->2 (1), 1->3 (5), 2->3 (1); the path from 1 to 3 goes through 2.
  const std::string entry =
      "\r"
      "4\nh"
      "2\n1\n3\n5\n0\n"
      "3\n1\n0\n"
      "0\n"
      "0\n";
  const std::string query = Esc + "1\n3\n";
  keyboard.Type(entry + query + Esc + Esc);
  ASSERT_TRUE(Run());

  EXPECT_EQ(model.Adjacency[1].bits, 1u << 2);  // the path's arcs alone
  EXPECT_EQ(model.Adjacency[2].bits, 1u << 3);
  EXPECT_TRUE(model.Adjacency[3].Empty());
  EXPECT_TRUE(model.Adjacency[4].Empty());
  for (int i = 5; i <= graph::MaxVertices; ++i) EXPECT_EQ(model.Adjacency[i].bits, 0x7fe) << i;

  // The first picture's prompt stands on a black screen, the second one below the report.
  const Screen& firstPrompt = atKey[Keys(entry)];
  const Screen& secondPrompt = atKey[Keys(entry + query)];
  EXPECT_EQ(support::RowTexts(firstPrompt, 1, 18), std::vector<std::string>(18));
  EXPECT_NE(support::RowTexts(secondPrompt, 1, 18), std::vector<std::string>(18));
}

// What the page around the program learns at each step: the arcs by "graph", the path ends by
// "path", at "ends" no key of the path query read yet, at "menu" the pass's keys all read. Each
// step: pass, step, next free arc slot, start vertex, keys still to come.
TEST_F(MainLoop, TellsEachStepOfEveryPassWithTheModelAsItStandsThen) {
  const std::string entry = "\r2\nh2\n7\n0\n0\n";         // 2 vertices: 1->2 (7)
  const std::string rest = "\r" + OneVertexPass() + Esc;  // after the first pass
  keyboard.Type(entry + Esc + "1\n2\n" + Esc + rest);
  std::vector<std::string> told;
  try {
    RunProgram(console, pictures, model, [&](int pass, graph::PassStep step) {
      told.push_back(std::to_string(pass) + " " + std::string(graph::NameOf(step)) + " " +
                     std::to_string(model.NextArc) + " " + std::to_string(model.StartVertex) + " " +
                     std::to_string(keyboard.Remaining()));
    });
  } catch (const ScriptEnded&) {
    FAIL() << "the script ran out";
  }
  const auto left = [](const std::string& keys) { return " " + std::to_string(Keys(keys)); };
  EXPECT_EQ(told, (std::vector<std::string>{
                      "1 count 0 0" + left(entry.substr(1) + Esc + "1\n2\n" + Esc + rest),
                      "1 graph 2 0" + left(Esc + "1\n2\n" + Esc + rest),
                      "1 ends 2 0" + left("1\n2\n" + Esc + rest), "1 path 2 1" + left(Esc + rest),
                      "1 menu 2 1" + left(rest), "2 count 2 1" + left(OneVertexPass() + Esc),
                      "2 graph 1 1" + left(Esc + "1\n1\n" + Esc + Esc),
                      "2 ends 1 1" + left("1\n1\n" + Esc + Esc), "2 path 1 1" + left(Esc + Esc),
                      "2 menu 1 1" + left(Esc)}));
}

}  // namespace
}  // namespace app
