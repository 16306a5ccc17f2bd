// A graph typed for the student: the dialogue takes it as the student's own lines, with the
// screen shown before each, and the student answers from the first picture's prompt on.
#include "app/typed_graph.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/picture_prompt.h"
#include "console/halt.h"
#include "console/keys.h"
#include "support/fake_pictures.h"
#include "support/screen_text.h"
#include "support/scripted_keyboard.h"

namespace app {
namespace {

const std::string Esc(1, console::Esc);

// 1→2 (5), 1→3 (2), 2→4 (3), 3→2 (1), 3→4 (the longest), from 1 to 4: the path 1→3→2→4 of 6.
const graph::LinkedGraph Linked{
    .lists = {{{2, 5}, {3, 2}}, {{4, 3}}, {{2, 1}, {4, uint16_t{graph::MaxLength}}}, {}},
    .ends = {{1, 4}}};
// What a student types for it, up to the first picture's prompt.
const std::string LinkedByHand =
    "\r4\r 2\r5\r3\r2\r0\r4\r3\r0\r2\r1\r4\r" + std::to_string(graph::MaxLength) + "\r0\r0\r";

// The screen's text and where its cursor stands.
std::string Shown(const console::Screen& screen) {
  return support::ScreenText(screen) + "cursor " + std::to_string(screen.CursorColumn()) + "," +
         std::to_string(screen.CursorRow());
}

class TypedGraph : public testing::Test {
 protected:
  // Runs the program on the typed `graph` and the student's keys, until Esc at a menu.
  void Run(const graph::LinkedGraph& graph) {
    GraphTyping typing(
        student,
        [this](int ms) {
          pauses.push_back(Shown(screen));
          EXPECT_EQ(ms, TypedLinePauseMs);
          return pauses.size() == ctrlCAtPause ? std::optional(support::key::CtrlC) : std::nullopt;
        },
        graph);
    console::Console console{screen, typing};
    student.beforeKey = [&] {
      if (student.Taken() == 0) firstAsked = Shown(screen);
    };
    RunProgram(console, pictures, model,
               [&](int pass, graph::PassStep step) { typing.Step(pass, step); });
  }

  console::Screen screen;
  support::ScriptedKeyboard student;
  support::FakePictures pictures;
  graph::Model model;
  std::vector<std::string> pauses;  // the screen at each pause
  size_t ctrlCAtPause = 0;          // the student's Ctrl+C comes in this pause (from 1)
  std::string firstAsked;           // the screen when the student is first asked for a key
};

TEST_F(TypedGraph, TypesTheGraphAndItsEndsWhenTheirBoxAsks) {
  student.Type(Esc + Esc + Esc);  // both pictures skipped, then the continue menu left
  Run(Linked);
  EXPECT_EQ(student.Remaining(), 0u);
  EXPECT_NE(firstAsked.find(DrawPrompt.lines[1]), std::string::npos) << firstAsked;
  EXPECT_EQ(model.VertexCount, 4);
  const std::vector<graph::Arc> arcs(model.Arcs.begin() + 1, model.Arcs.begin() + model.NextArc);
  EXPECT_EQ(arcs, (std::vector<graph::Arc>{{2, 5}, {3, 2}, {4, 3}, {2, 1}, {4, graph::MaxLength}}));
  EXPECT_EQ(model.StartVertex, 1);
  EXPECT_EQ(model.EndVertex, 4);
  EXPECT_EQ(model.MinLength, 6u);
  EXPECT_EQ(std::vector<uint16_t>(model.BestPath.begin() + 1, model.BestPath.begin() + 5),
            (std::vector<uint16_t>{1, 3, 2, 4}));
}

TEST_F(TypedGraph, ShowsBeforeEachLineTheScreenOfAStudentAboutToTypeIt) {
  console::Screen byHand;
  support::ScriptedKeyboard hand(LinkedByHand + Esc + "1\r4\r" + Esc + Esc);
  std::vector<std::string> atKey;
  hand.beforeKey = [&] { atKey.push_back(Shown(byHand)); };
  console::Console console{byHand, hand};
  support::FakePictures shownByHand;
  graph::Model modelByHand;
  RunProgram(console, shownByHand, modelByHand);
  // A line begins with the first key, and after each Enter and the help box's key.
  std::vector<std::string> lineStarts{atKey[0]};
  for (size_t key = 1; key < LinkedByHand.size(); ++key)
    if (LinkedByHand[key - 1] == '\r' || LinkedByHand[key - 1] == ' ')
      lineStarts.push_back(atKey[key]);
  // The path ends, after the Esc that skipped the picture.
  lineStarts.push_back(atKey[LinkedByHand.size() + 1]);
  lineStarts.push_back(atKey[LinkedByHand.size() + 3]);

  student.Type(Esc + Esc + Esc);
  Run(Linked);
  ASSERT_EQ(pauses.size(), lineStarts.size());
  for (size_t line = 0; line < lineStarts.size(); ++line)
    EXPECT_EQ(pauses[line], lineStarts[line]) << "line " << line + 1;
}

TEST_F(TypedGraph, WithoutEndsTheStudentTypesThem) {
  graph::LinkedGraph withoutEnds = Linked;
  withoutEnds.ends.reset();
  student.Type(Esc + "3\r4\r" + Esc + Esc);
  Run(withoutEnds);
  EXPECT_EQ(student.Remaining(), 0u);
  EXPECT_EQ(model.StartVertex, 3);
  EXPECT_EQ(model.EndVertex, 4);
}

TEST_F(TypedGraph, CtrlCWhileTypingEndsTheProgram) {
  ctrlCAtPause = 5;
  EXPECT_THROW(Run(Linked), console::Halt);
  EXPECT_EQ(pauses.size(), 5u);
  EXPECT_EQ(student.Taken(), 0u);
}

}  // namespace
}  // namespace app
