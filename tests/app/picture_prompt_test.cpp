/*
 * Runs DrawGraph on a small fixed graph with a scripted keyboard and fake pictures, and checks the
 * screen, the keys taken and the pictures asked for. The fixture writes a line of text first, so
 * that the tests can tell whether the screen behind the prompt survives. Each test scripts its
 * keys before calling Draw, and some hook into the keyboard to record what stands there while a
 * key is awaited. The cases cover leaving with Esc, drawing and closing with different keys, and a
 * picture that cannot be shown.
 */
#include "app/picture_prompt.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "picture/graphics.h"
#include "support/fake_pictures.h"
#include "support/graph_builder.h"
#include "support/screen_text.h"
#include "support/scripted_keyboard.h"

namespace app {
namespace {

using picture::Call;
using picture::Graphics;
using picture::Op;
using Points = std::vector<std::pair<int, int>>;
using support::AdjacencyOf;

// The first two arguments of a pie slice are its centre. The centres come out in the order of
// drawing, and the test compares them in that order.
Points DiscCentres(const Graphics& graphics) {
  Points centres;
  for (const Call& call : graphics.calls) {
    if (call.op == Op::PieSlice) centres.emplace_back(call.args[0], call.args[1]);
  }
  return centres;
}

// Adds the comparison itself, which counts as 1 for a line and 0 for another call.
size_t LineCount(const Graphics& graphics) {
  size_t lines = 0;
  for (const Call& call : graphics.calls) lines += call.op == Op::Line;
  return lines;
}

// The rows of the prompt's window showing `box`: a blank first row, its lines, blank rows.
std::vector<std::string> RowsOf(const console::Box& box) {
  std::vector<std::string> rows{""};
  for (std::string_view line : box.lines) rows.emplace_back(line);
  // Five rows is the height of the prompt's window, 19 to 23. The padding lets boxes with fewer
  // lines be compared with BoxRows.
  rows.resize(5);
  return rows;
}

// The colours of the prompt box's window as the screen keeps them.
std::set<support::Colours> PromptColours() {
  // A set of one pair: comparing it with the colours of an area demands that all cells there share
  // them.
  return {{DrawPrompt.foreground, DrawPrompt.background % 8}};
}

struct DrawGraphTest : testing::Test {
  void SetUp() override {
    // Column 1, row 2, which lies above the box, where ExpectScreenBehindKept looks for the text
    // again.
    screen.GotoXY(1, 2);
    screen.Write("Длина пути 7");  // what stands behind the prompt
  }
  void Draw() { DrawGraph(console, pictures, 4, AdjacencyOf({{1, 2}, {2, 3}})); }

  std::vector<std::string> BoxRows() const { return support::RowTexts(screen, 19, 23, 21, 59); }

  // The prompt's window and colours stay in force after the call whichever way it ends, even when
  // the screen has been cleared behind a picture.
  void ExpectBoxWindowAndColours() const {
    EXPECT_EQ(screen.WindowLeft(), 21);
    EXPECT_EQ(screen.WindowTop(), 19);
    EXPECT_EQ(screen.WindowRight(), 59);
    EXPECT_EQ(screen.WindowBottom(), 23);
    EXPECT_EQ(screen.Foreground(), DrawPrompt.foreground);
    EXPECT_EQ(screen.Background(), DrawPrompt.background % 8);
  }

  // Everything outside the box as it was before the call.
  void ExpectScreenBehindKept() const {
    EXPECT_EQ(support::RowText(screen, 2, 1, 12), "Длина пути 7");
    // Rows 1 to 18 are those above the box, still light grey on black.
    EXPECT_EQ(support::ColoursIn(screen, 1, 1, 80, 18), (std::set<support::Colours>{{7, 0}}));
  }

  console::Screen screen;
  support::ScriptedKeyboard keyboard;
  console::Console console{screen, keyboard};
  support::FakePictures pictures;
};

TEST_F(DrawGraphTest, EscLeavesThePromptBoxAndDrawsNothing) {
  keyboard.Press(support::key::Esc);
  Draw();
  EXPECT_EQ(BoxRows(), RowsOf(DrawPrompt));
  EXPECT_EQ(support::ColoursIn(screen, 21, 19, 59, 23), PromptColours());
  ExpectScreenBehindKept();
  ExpectBoxWindowAndColours();
  EXPECT_TRUE(pictures.shown.empty());
  EXPECT_EQ(keyboard.Taken(), 1u);
}

TEST_F(DrawGraphTest, PictureIsShownWhileTheSecondKeyIsAwaited) {
  std::vector<bool> showingAtKey;
  std::vector<std::vector<std::string>> boxAtKey;
  // Runs before a key is handed over, so it records the state at the wait: no picture at the
  // prompt, then one showing until the closing key.
  keyboard.beforeKey = [&] {
    showingAtKey.push_back(pictures.showing);
    boxAtKey.push_back(BoxRows());
  };
  keyboard.Press({support::key::Enter, support::key::Enter});
  Draw();
  EXPECT_EQ(showingAtKey, (std::vector<bool>{false, true}));
  EXPECT_EQ(boxAtKey.front(), RowsOf(DrawPrompt));
  ASSERT_EQ(pictures.shown.size(), 1u);
  // The four discs lie at quarter turns around 319,239: 307 columns to the right and left, 219
  // rows below and above.
  EXPECT_EQ(DiscCentres(pictures.shown[0]), (Points{{626, 239}, {319, 458}, {12, 239}, {319, 20}}));
  EXPECT_EQ(LineCount(pictures.shown[0]), 2u * 4);
  EXPECT_EQ(pictures.closes, 1);
}

struct DrawKeyCase {
  std::string name;
  std::vector<console::Key> keys;  // the key at the prompt, then the key that closes the picture
};

class DrawKeyTest : public DrawGraphTest, public testing::WithParamInterface<DrawKeyCase> {};

TEST_P(DrawKeyTest, DrawsThenLeavesABlankTextScreen) {
  for (console::Key key : GetParam().keys) keyboard.Press(key);
  Draw();
  EXPECT_EQ(pictures.shown.size(), 1u);
  EXPECT_EQ(pictures.closes, 1);
  EXPECT_EQ(keyboard.Remaining(), 0u);
  // For the cursor key this shows that its second code was used up in closing the picture.
  EXPECT_FALSE(console.pendingScan.has_value());
  EXPECT_EQ(support::ScreenText(screen), std::string(25, '\n'));
  // The cells are back to light grey on black, though the current colours remain those of the
  // prompt.
  EXPECT_EQ(support::ColoursIn(screen, 1, 1, 80, 25), (std::set<support::Colours>{{7, 0}}));
  ExpectBoxWindowAndColours();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DrawKeyTest,
    testing::Values(
        DrawKeyCase{"Enter", {support::key::Enter, support::key::Enter}},
        DrawKeyCase{"Letter", {console::Key{'a', 0}, console::Key{'q', 0}}},
        // The cursor key's first code draws; its second code closes the picture at once.
        DrawKeyCase{"CursorKey", {support::key::Up}}),
    [](const testing::TestParamInfo<DrawKeyCase>& param) { return param.param.name; });

// The first code of F10 closes the picture and its scan code, 68, stays pending for whatever reads
// a key next, such as the continue menu.
TEST_F(DrawGraphTest, ATwoCodeKeyClosingThePictureLeavesItsScanCode) {
  keyboard.Press({support::key::Enter, support::key::F10});
  Draw();
  EXPECT_EQ(pictures.closes, 1);
  EXPECT_EQ(console.pendingScan, std::optional<uint8_t>{68});
}

// Refused by the terminal, or no memory left to make it.
class UnshownPicture : public DrawGraphTest, public testing::WithParamInterface<bool> {};

TEST_P(UnshownPicture, IsToldAndAKeyAwaited) {
  (GetParam() ? pictures.outOfMemory : pictures.refuse) = true;
  std::vector<std::string> boxAtWait;
  // Each wait overwrites the last, so what remains is the box at the second key, after the message
  // has replaced the prompt.
  keyboard.beforeKey = [&] { boxAtWait = BoxRows(); };
  keyboard.Press({support::key::Enter, console::Key{'x', 0}});
  Draw();
  const std::vector<std::string> told = RowsOf(PictureRefused);
  EXPECT_EQ(boxAtWait, told);
  EXPECT_EQ(BoxRows(), told);
  EXPECT_EQ(support::ColoursIn(screen, 21, 19, 59, 23), PromptColours());
  ExpectScreenBehindKept();
  ExpectBoxWindowAndColours();
  EXPECT_EQ(keyboard.Taken(), 2u);
  // The fake keeps the picture it was asked to show even when it fails; with nothing on display
  // there is nothing to close.
  EXPECT_EQ(pictures.shown.size(), 1u);
  EXPECT_EQ(pictures.closes, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, UnshownPicture, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "OutOfMemory" : "Refused";
                         });

}  // namespace
}  // namespace app
