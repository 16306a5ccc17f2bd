// Pixel pictures in real terminal emulators on a private X server: xterm and mlterm with sixel
// and kitty run a pass to the first picture; the screenshot must show the picture of the graph, and
// the text screen must come back after the key (or Ctrl+C). And behind libvterm, a terminal that
// refuses the kitty image.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogue.h"
#include "app/main_loop.h"
#include "app/picture_prompt.h"
#include "e2e/pass_stages.h"
#include "picture/draw_graph.h"
#include "picture/graphics.h"
#include "presentation/kitty.h"
#include "support/scripted_graph.h"
#include "support/vterm_session.h"
#include "support/x_terminal.h"

namespace {

using support::Emulator;
using support::Screenshot;
using support::XTerminal;
using Pixel = Screenshot::Pixel;

// The picture's own colours, with room for a terminal's scaling and colour rounding.
bool Near(Pixel p, picture::Rgb rgb) {
  return std::abs(p.r - rgb.r) < 40 && std::abs(p.g - rgb.g) < 40 && std::abs(p.b - rgb.b) < 40;
}
bool Ground(Pixel p) { return Near(p, picture::Palette[picture::BackgroundColour]); }
bool Disc(Pixel p) { return Near(p, picture::Palette[picture::DiscColour]); }
bool Arc(Pixel p) { return Near(p, picture::Palette[picture::ArcColour]); }
// The light grey of the text screen's boxes (colour 7) in the terminal's palette or the PC's
// own (#AAAAAA), not the emulator's white.
bool LightGrey(Pixel p) {
  return p.r > 160 && p.r < 246 && std::abs(p.r - p.g) < 15 && std::abs(p.g - p.b) < 15;
}

// Where the 640 x 480 picture lies in the screenshot: the box of its ground.
struct PictureBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  int X(double x) const { return left + static_cast<int>((x + 0.5) * Width() / 640); }
  int Y(double y) const { return top + static_cast<int>((y + 0.5) * Height() / 480); }
};

PictureBox GroundBox(const Screenshot& shot) {
  PictureBox box{shot.width, shot.height, -1, -1};
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (!Ground(shot.At(x, y))) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// Some pixel within `reach` of the picture's point (x, y) passes `test`.
bool Around(const Screenshot& shot, const PictureBox& box, double x, double y, int reach,
            bool (*test)(Pixel)) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (test(shot.At(box.X(x) + dx, box.Y(y) + dy))) return true;
  return false;
}

bool PictureShown(const Screenshot& shot) { return shot.Count(Ground) > 200000; }
bool TextScreen(const Screenshot& shot) {
  return shot.Count(Ground) < 100 && shot.Count(LightGrey) > 10000;
}

// The scripted graph's picture: vertices at (626,239), (319,458), (12,239), (319,20) of the
// 640 x 480 picture, the arcs between 1 and 3 along the middle, the arc 3->4 up to the right.
void ExpectGraphOfFour(const Screenshot& shot, int leastWidth) {
  const PictureBox box = GroundBox(shot);
  EXPECT_GE(box.Width(), leastWidth) << "as large as the window allows";
  EXPECT_NEAR(box.Width() * 3.0 / (box.Height() * 4.0), 1.0, 0.03)
      << box.Width() << " x " << box.Height();
  const double vertices[4][2] = {{626, 239}, {319, 458}, {12, 239}, {319, 20}};
  for (const auto& v : vertices) {
    // Inside the disc, clear of its red number.
    EXPECT_TRUE(Disc(shot.At(box.X(v[0]), box.Y(v[1] - 7))))
        << "disc above the number at " << v[0] << "," << v[1];
    EXPECT_TRUE(Disc(shot.At(box.X(v[0] - 7), box.Y(v[1]))))
        << "disc left of the number at " << v[0] << "," << v[1];
  }
  for (double x : {100, 200, 300, 400, 500})
    EXPECT_TRUE(Around(shot, box, x, 239, 2, Arc)) << "arc 1->3 at x " << x;
  for (double t : {0.25, 0.5, 0.75})
    EXPECT_TRUE(Around(shot, box, 12 + t * (319 - 12), 239 + t * (20 - 239), 2, Arc))
        << "arc 3->4 at " << t;
  EXPECT_TRUE(Ground(shot.At(box.X(319), box.Y(320)))) << "ground below the middle";
  EXPECT_TRUE(Ground(shot.At(box.X(319), box.Y(160)))) << "ground above the middle";
}

struct Setup {
  const char* name;
  Emulator emulator;
  std::vector<std::string> resources{};
  // The window's size in pixels once the start screen is up (0: as it started), and the least
  // width of the picture in it.
  int grownWidth = 0, grownHeight = 0;
  int leastWidth = 640;
};

void PrintTo(const Setup& setup, std::ostream* out) { *out << setup.name; }

std::string NameOf(const testing::TestParamInfo<Setup>& info) { return info.param.name; }

class PixelPictures : public testing::TestWithParam<Setup> {
 protected:
  void SetUp() override {
    const std::string missing = XTerminal::Missing(GetParam().emulator);
    if (!missing.empty())
      GTEST_SKIP() << "needs " << missing
                   << " (Debian: xvfb xdotool imagemagick xterm kitty mlterm)";
    status_ =
        testing::TempDir() + "minpath-status-" + std::to_string(getpid()) + "-" + GetParam().name;
    std::remove(status_.c_str());
    // The program starts a second late, once the emulator is ready to answer its questions.
    terminal_ = std::make_unique<XTerminal>(
        GetParam().emulator,
        std::vector<std::string>{"sh", "-c", "sleep 1; \"$0\"; echo $? > \"$1\"", MINPATH_BINARY,
                                 status_},
        GetParam().resources);
    ASSERT_EQ(terminal_->Error(), "");
  }

  void TearDown() override { std::remove(status_.c_str()); }

  // Types the pass up to the first picture once the start screen is up, and waits for the picture.
  void ShowFirstPicture() {
    const testing::AssertionResult started = terminal_->WaitFor(TextScreen, 30000, shot_);
    shot_.Save(std::string("pixels-") + GetParam().name + "-start");
    ASSERT_TRUE(started) << "the start screen did not appear (" << shot_.width << " x "
                         << shot_.height << ")";
    if (const int width = GetParam().grownWidth; width > 0) {
      ASSERT_TRUE(terminal_->Resize(width, GetParam().grownHeight));
      ASSERT_TRUE(terminal_->WaitFor(
          [width](const Screenshot& shot) { return shot.width == width && TextScreen(shot); },
          30000, shot_));
      shot_.Save(std::string("pixels-") + GetParam().name + "-grown");
    }
    ASSERT_TRUE(terminal_->Keys(support::XKeysToTheFirstPicture()));
    testing::AssertionResult shown = terminal_->WaitFor(PictureShown, 30000, shot_);
    if (shown && !terminal_->WaitForSteady(10000, shot_))
      shown = testing::AssertionFailure() << "the picture keeps changing";
    shot_.Save(std::string("pixels-") + GetParam().name);
    ASSERT_TRUE(shown) << "no picture; see the screenshot in the test output";
  }

  int ExitCode(int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 100) {
      std::ifstream in(status_);
      int code = -1;
      if (in >> code) return code;
      usleep(100000);
    }
    return -1;
  }

  std::string status_;
  std::unique_ptr<XTerminal> terminal_;
  Screenshot shot_;
};

TEST_P(PixelPictures, FirstPictureThenTheTextScreenAfterTheKey) {
  ASSERT_NO_FATAL_FAILURE(ShowFirstPicture());
  ExpectGraphOfFour(shot_, GetParam().leastWidth);
  ASSERT_TRUE(terminal_->Keys({"space"}));
  EXPECT_TRUE(terminal_->WaitFor(TextScreen, 15000, shot_))
      << "the path ends box did not come back";
  shot_.Save(std::string("pixels-") + GetParam().name + "-after");
}

TEST_P(PixelPictures, CtrlCAtThePictureLeavesNoPictureBehind) {
  ASSERT_NO_FATAL_FAILURE(ShowFirstPicture());
  ASSERT_TRUE(terminal_->Keys({"ctrl+c"}));
  EXPECT_EQ(ExitCode(15000), 255);
  EXPECT_TRUE(terminal_->WaitFor([](const Screenshot& shot) { return shot.Count(Ground) < 100; },
                                 15000, shot_));
  shot_.Save(std::string("pixels-") + GetParam().name + "-ctrl-c");
}

INSTANTIATE_TEST_SUITE_P(
    Emulators, PixelPictures,
    testing::Values(Setup{.name = "XtermSixel",
                          .emulator = Emulator::Xterm,
                          .resources = {"XTerm*allowWindowOps: true"}},
                    Setup{.name = "XtermSixelWithoutWindowOps",
                          .emulator = Emulator::Xterm,
                          .resources = {"XTerm*allowWindowOps: false"}},
                    Setup{.name = "Kitty", .emulator = Emulator::Kitty},
                    // Its cells of 8 x 20 grown from 80 x 25 to 141 x 50. mlterm tells no largest
                    // image: taken as xterm's 1000 x 1000, where the picture is
                    // 1000 x 750, centred from a cell's edge without a margin.
                    Setup{.name = "MltermSixelGrown",
                          .emulator = Emulator::Mlterm,
                          .grownWidth = 1128,
                          .grownHeight = 1000,
                          .leastWidth = 1000}),
    NameOf);

// A terminal that refuses the kitty image (libvterm, made to look like kitty by the override,
// with the refusal sent as its reply): the character picture takes its place at once, and the
// next picture is drawn in characters without asking again.
bool LabelShown(const support::VtermSession& term, char32_t digit) {
  return support::FindLabel(term, digit).first != 0;
}

TEST(KittyRefusal, TheCharacterPictureStandsInForThisAndLaterPictures) {
  support::VtermSession term({}, 25, 80, {{"MINPATH_PICTURE", "kitty"}});
  ASSERT_TRUE(support::TypeScriptedGraph(term));
  term.Send("\r");
  ASSERT_TRUE(term.WaitUntil([&] { return !e2e::Shows(term, app::DrawPrompt.lines[1]); }));
  ASSERT_TRUE(e2e::Settle(term));
  EXPECT_FALSE(LabelShown(term, U'4')) << "the image went out as kitty graphics";

  term.Send("\x1b_Gi=" + std::to_string(presentation::KittyImageId) + ";EINVAL:refused\x1b\\");
  EXPECT_TRUE(term.WaitUntil([&] { return LabelShown(term, U'4'); })) << term.Text();
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText(app::StartVertexQuestion.box.lines[1]));
  term.Send("1\r");
  ASSERT_TRUE(term.WaitForText(app::EndVertexQuestion.box.lines[1]));
  term.Send("4\r");
  ASSERT_TRUE(term.WaitForText(app::DrawPrompt.lines[1]));
  term.Send("\r");
  EXPECT_TRUE(term.WaitUntil([&] { return LabelShown(term, U'4'); }))
      << "the second picture in characters";
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText(app::ContinueMenu.lines[1]));
  term.Send("\x1b");
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
