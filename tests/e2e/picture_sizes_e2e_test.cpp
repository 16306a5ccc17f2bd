// The picture at the sizes users' windows have, in real emulators on a private X server: xterm
// with its 6 x 13 font, kitty at font size 8 and at a large font. The picture is drawn at the
// window's own pixel size, so the screenshot must hold every label's glyphs pixel for pixel and
// every arc of the eight directions with its arrowhead, as the raster at that size has them.
// In 24-bit colour the prompt box is the PC's brown; after the key the text screen is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/picture_prompt.h"
#include "picture/draw_graph.h"
#include "picture/raster.h"
#include "support/graph_builder.h"
#include "support/x_terminal.h"

namespace {

using support::Emulator;
using support::Screenshot;
using support::XTerminal;
using Pixel = Screenshot::Pixel;

bool Is(Pixel p, picture::Rgb rgb, int tolerance = 8) {
  return std::abs(p.r - rgb.r) <= tolerance && std::abs(p.g - rgb.g) <= tolerance &&
         std::abs(p.b - rgb.b) <= tolerance;
}
bool Ground(Pixel p) { return Is(p, picture::Palette[picture::BackgroundColour]); }
// The prompt box's background, as the text screen shows it.
bool PromptGround(Pixel p) { return Is(p, picture::Palette[app::DrawPrompt.background % 8], 2); }
// The title's ground on the start screen and the boxes of the path ends (an emulator's own window
// is white or black).
bool TextScreen(const Screenshot& shot) {
  return shot.Count(Ground) < 100 && shot.Count([](Pixel p) {
    return Is(p, picture::Palette[app::Title.background % 8], 2);
  }) > 2000;
}

// Four vertices at the ends of the ellipse's axes, 1 right, 2 below, 3 left, 4 above, and an arc
// of every direction: 1->3 and 3->1 along the horizontal axis, 2->4 and 4->2 along the vertical
// one, and the four sides of the rhombus, once each way round.
const std::vector<std::pair<unsigned, unsigned>> Arcs = {{1, 3}, {1, 4}, {2, 1}, {2, 4},
                                                         {3, 1}, {3, 2}, {4, 2}, {4, 3}};

std::vector<std::string> KeysToThePrompt() {
  std::vector<std::string> keys = {"Return", "4", "Return", "space"};
  for (unsigned tail = 1; tail <= 4; ++tail) {
    for (auto [from, head] : Arcs) {
      if (from == tail) keys.insert(keys.end(), {std::to_string(head), "Return", "1", "Return"});
    }
    keys.insert(keys.end(), {"0", "Return"});
  }
  return keys;
}

picture::Graphics ThePicture() {
  graph::Adjacencies sets{};
  for (auto [tail, head] : Arcs) sets[tail].Include(head);
  picture::Graphics graphics;
  picture::DrawGraphPicture(graphics, 4, sets);
  return graphics;
}

// The picture in the screenshot: the box of its ground, and the raster drawn at its size.
struct Shown {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> expected;

  int Expected(int x, int y) const { return expected[static_cast<size_t>(y * width + x)]; }
  Pixel At(const Screenshot& shot, int x, int y) const { return shot.At(left + x, top + y); }
};

Shown Find(const Screenshot& shot, const picture::Graphics& graphics) {
  int left = shot.width, top = shot.height, right = -1, bottom = -1;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (!Ground(shot.At(x, y))) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  Shown shown{left, top, right - left + 1, bottom - top + 1, {}};
  shown.expected = picture::Rasterise(graphics.calls, shown.width, shown.height);
  return shown;
}

// Of the pixels the raster paints in `colour` within the box, the share the screenshot shows so.
double Agreement(const Screenshot& shot, const Shown& shown, int colour, int x1, int y1, int x2,
                 int y2) {
  int painted = 0, seen = 0;
  for (int y = std::max(y1, 0); y <= std::min(y2, shown.height - 1); ++y) {
    for (int x = std::max(x1, 0); x <= std::min(x2, shown.width - 1); ++x) {
      if (shown.Expected(x, y) != colour) continue;
      ++painted;
      seen += Is(shown.At(shot, x, y), picture::Palette[static_cast<size_t>(colour)], 24);
    }
  }
  return painted == 0 ? 0 : static_cast<double>(seen) / painted;
}

void ExpectThePicture(const Screenshot& shot, const picture::Graphics& graphics) {
  const Shown shown = Find(shot, graphics);
  ASSERT_GT(shown.width, 300) << "no picture";
  const double scaleX = shown.width / 640.0, scaleY = shown.height / 480.0;
  EXPECT_NEAR(scaleX / scaleY, 1.0, 0.08) << shown.width << " x " << shown.height;
  auto map = [&](int x, int y) {
    return std::pair{static_cast<int>(std::lround((x + 0.5) * scaleX - 0.5)),
                     static_cast<int>(std::lround((y + 0.5) * scaleY - 0.5))};
  };
  // Each label and the white around it, pixel for pixel.
  for (const picture::Call& call : graphics.calls) {
    if (call.op != picture::Op::PieSlice) continue;
    const auto [x, y] = map(call.args[0], call.args[1]);
    const int reach = static_cast<int>(8 * std::min(scaleX, scaleY)) + 6;
    EXPECT_EQ(
        Agreement(shot, shown, picture::LabelColour, x - reach, y - reach, x + reach, y + reach),
        1.0)
        << "the label at " << call.args[0] << "," << call.args[1];
    EXPECT_EQ(
        Agreement(shot, shown, picture::DiscColour, x - reach, y - reach, x + reach, y + reach),
        1.0)
        << "the disc at " << call.args[0] << "," << call.args[1];
  }
  // Each arc with its arrowhead: the red within the box around its head's end.
  for (const picture::Call& call : graphics.calls) {
    if (call.op != picture::Op::Line) continue;
    const auto [x1, y1] = map(call.args[0], call.args[1]);
    const auto [x2, y2] = map(call.args[2], call.args[3]);
    EXPECT_GE(Agreement(shot, shown, picture::ArcColour, std::min(x1, x2), std::min(y1, y2),
                        std::max(x1, x2), std::max(y1, y2)),
              0.99)
        << "the line " << call;
  }
}

struct Window {
  const char* name;
  Emulator emulator;
  std::vector<std::string> resources;
};

void PrintTo(const Window& window, std::ostream* out) { *out << window.name; }
std::string NameOf(const testing::TestParamInfo<Window>& info) { return info.param.name; }

class PictureSizes : public testing::TestWithParam<Window> {};

TEST_P(PictureSizes, LabelsAndArcsAtTheWindowsSizeThenTheTextScreen) {
  const Window& window = GetParam();
  const std::string missing = XTerminal::Missing(window.emulator);
  if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
  // The program starts a second late, once the emulator is ready to answer its questions; xterm
  // takes COLORTERM from the environment it is given.
  XTerminal terminal(window.emulator,
                     {"sh", "-c", "sleep 1; COLORTERM=truecolor exec \"$0\"", MINPATH_BINARY},
                     window.resources);
  ASSERT_EQ(terminal.Error(), "");
  const std::string name = std::string("sizes-") + window.name;
  Screenshot shot;
  const testing::AssertionResult started = terminal.WaitFor(TextScreen, 30000, shot);
  shot.Save(name + "-start");
  ASSERT_TRUE(started) << "no start screen";

  ASSERT_TRUE(terminal.Keys(KeysToThePrompt()));
  const testing::AssertionResult prompt = terminal.WaitFor(
      [](const Screenshot& s) { return s.Count(PromptGround) > 2000; }, 15000, shot);
  shot.Save(name + "-prompt");
  EXPECT_TRUE(prompt) << "the prompt box is not #AA5500";

  ASSERT_TRUE(terminal.Keys({"Return"}));
  const testing::AssertionResult shown =
      terminal.WaitFor([](const Screenshot& s) { return s.Count(Ground) > 60000; }, 15000, shot);
  shot.Save(name);
  ASSERT_TRUE(shown) << "no picture";
  // The last of the picture may still be on its way: once more, when it is all there.
  EXPECT_TRUE(terminal.WaitForSteady(10000, shot)) << "the picture keeps changing";
  shot.Save(name);
  ExpectThePicture(shot, ThePicture());

  ASSERT_TRUE(terminal.Keys({"space"}));
  EXPECT_TRUE(terminal.WaitFor(TextScreen, 15000, shot)) << "the text screen did not come back";
  shot.Save(name + "-after");
}

INSTANTIATE_TEST_SUITE_P(
    Emulators, PictureSizes,
    testing::Values(
        Window{
            "XtermSixFontThirteen",
            Emulator::Xterm,
            {"XTerm*vt100.font: -misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso10646-1"}},
        Window{"KittyFontSizeEight", Emulator::Kitty, {"font_size=8"}},
        Window{"KittyLargeFont", Emulator::Kitty, {"font_size=20"}}),
    NameOf);

}  // namespace
