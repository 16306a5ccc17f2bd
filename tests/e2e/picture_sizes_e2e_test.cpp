// The picture at the sizes users' windows have, in real emulators on a private X server: xterm
// with its 6 x 13 font, kitty at font sizes 6 and 8 and at a large font. The picture is drawn at
// the window's own pixel size, so the screenshot must hold every label's glyphs pixel for pixel and
// every arc of the eight directions with its arrowhead, as the raster at that size has them;
// the labels grow with the picture and no disc touches its edges. The character picture, in
// xterm's 5 x 8 cells whose size the terminal tells, keeps the 640 x 480 picture's proportions
// on the screen.
// In 24-bit colour the prompt box is the PC's brown; after the key the text screen is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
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
bool IsDisc(Pixel p) { return Is(p, picture::Palette[picture::DiscColour], 24); }
bool IsLabel(Pixel p) { return Is(p, picture::Palette[picture::LabelColour], 24); }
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

// The pixels of the discs' colour 8-connected to (x0, y0), marked in `seen`: their box, their
// centre, and whether they reach the screenshot's edge (the emulator's own frame does).
struct DiscRegion {
  int left = 0, top = 0, right = -1, bottom = -1;
  double x = 0, y = 0;
  bool edge = false;
};

DiscRegion FloodDisc(const Screenshot& shot, int x0, int y0, std::vector<bool>& seen) {
  DiscRegion region{shot.width, shot.height, -1, -1};
  double sumX = 0, sumY = 0;
  int count = 0;
  std::vector<std::pair<int, int>> todo{{x0, y0}};
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
    const auto at = static_cast<size_t>(y * shot.width + x);
    if (seen[at] || !IsDisc(shot.At(x, y))) continue;
    seen[at] = true;
    region.left = std::min(region.left, x), region.right = std::max(region.right, x);
    region.top = std::min(region.top, y), region.bottom = std::max(region.bottom, y);
    sumX += x, sumY += y, ++count;
    region.edge = region.edge || x == 0 || y == 0 || x == shot.width - 1 || y == shot.height - 1;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) todo.emplace_back(x + dx, y + dy);
    }
  }
  if (count > 0) region.x = sumX / count, region.y = sumY / count;
  return region;
}

// A vertex's disc as the screenshot shows it: the box of its white, found from the last white
// going up from the vertex's point within `reach` (an arc may go on beyond the outline), and the
// rows of the red label inside it.
struct SeenDisc {
  int left = 0, top = 0, right = -1, bottom = -1;
  int inkTop = 0, inkBottom = -1;

  int Radius() const { return (right - left + 1) / 2; }
  int InkHeight() const { return inkBottom - inkTop + 1; }
};

SeenDisc SeeDisc(const Screenshot& shot, int x0, int y0, int reach) {
  SeenDisc disc{x0, y0, x0 - 1, y0 - 1, y0, y0 - 1};
  int startY = -1;
  for (int y = y0; y > y0 - reach && y >= 0; --y) {
    const Pixel p = shot.At(x0, y);
    if (!IsDisc(p) && !IsLabel(p)) break;
    if (IsDisc(p)) startY = y;
  }
  if (startY < 0) return disc;
  std::vector<bool> seen(static_cast<size_t>(shot.width * shot.height));
  const DiscRegion white = FloodDisc(shot, x0, startY, seen);
  disc.left = white.left, disc.top = white.top, disc.right = white.right,
  disc.bottom = white.bottom;
  const double cx = (disc.left + disc.right) / 2.0, cy = (disc.top + disc.bottom) / 2.0;
  disc.inkTop = disc.bottom;
  for (int y = disc.top; y <= disc.bottom; ++y) {
    for (int x = disc.left; x <= disc.right; ++x) {
      if (!IsLabel(shot.At(x, y)) || std::hypot(x - cx, y - cy) >= disc.Radius() - 1) continue;
      disc.inkTop = std::min(disc.inkTop, y), disc.inkBottom = std::max(disc.inkBottom, y);
    }
  }
  return disc;
}

// Each label's ink is 7 pixels tall at 640 x 480 and grows with the picture's scale (never below
// 7), within 15 %; every disc has ground between it and the picture's edges.
void ExpectLabelsInProportionAndDiscsInView(const Screenshot& shot, const Shown& shown,
                                            const picture::Graphics& graphics) {
  const double scale = std::min(shown.width / 640.0, shown.height / 480.0);
  const double inkHeight = 7 * std::max(1.0, scale);
  std::vector<int> inks, radii;
  for (const picture::Call& call : graphics.calls) {
    if (call.op != picture::Op::PieSlice) continue;
    const int x = shown.left + static_cast<int>(std::lround((call.args[0] + 0.5) * scale - 0.5));
    const int y = shown.top + static_cast<int>(std::lround((call.args[1] + 0.5) * scale - 0.5));
    const SeenDisc disc = SeeDisc(shot, x, y, static_cast<int>(20 * std::max(1.0, scale)) + 5);
    const std::string where = "the disc at " + std::to_string(call.args[0]) + "," +
                              std::to_string(call.args[1]) + " in " + std::to_string(shown.width) +
                              " x " + std::to_string(shown.height);
    ASSERT_GT(disc.right, disc.left) << "no " << where;
    EXPECT_NEAR(disc.InkHeight(), inkHeight, 0.15 * inkHeight) << "the label's ink in " << where;
    EXPECT_GE(disc.InkHeight(), 7) << "the label's ink in " << where;
    EXPECT_GT(disc.left, shown.left) << where;
    EXPECT_GT(disc.top, shown.top) << where;
    EXPECT_LT(disc.right, shown.left + shown.width - 1) << where;
    EXPECT_LT(disc.bottom, shown.top + shown.height - 1) << where;
    inks.push_back(disc.InkHeight()), radii.push_back(disc.Radius());
  }
  const auto range = [](const std::vector<int>& values) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return *low == *high ? std::to_string(*low)
                         : std::to_string(*low) + ".." + std::to_string(*high);
  };
  std::cout << "picture " << shown.width << " x " << shown.height << " (scale " << scale
            << "): label ink " << range(inks) << " px high, disc radius " << range(radii)
            << " px\n";
}

// The white discs of the character picture by their centres on the screen: the ellipse through
// vertices 1 and 3 (its horizontal ends) and 2 and 4 (its vertical ones) is 308 : 220 as at
// 640 x 480, within 5 %.
void ExpectTheCellPictureInProportion(const Screenshot& shot) {
  std::vector<bool> seen(static_cast<size_t>(shot.width * shot.height));
  std::vector<std::pair<double, double>> centres;
  for (int y0 = 0; y0 < shot.height; ++y0) {
    for (int x0 = 0; x0 < shot.width; ++x0) {
      if (seen[static_cast<size_t>(y0 * shot.width + x0)] || !IsDisc(shot.At(x0, y0))) continue;
      const DiscRegion disc = FloodDisc(shot, x0, y0, seen);
      if (!disc.edge) centres.emplace_back(disc.x, disc.y);
    }
  }
  ASSERT_EQ(centres.size(), 4u) << "four discs";
  const auto [left, right] = std::minmax_element(centres.begin(), centres.end(),
                                                 [](auto a, auto b) { return a.first < b.first; });
  const auto [top, bottom] = std::minmax_element(
      centres.begin(), centres.end(), [](auto a, auto b) { return a.second < b.second; });
  const double ratio = (right->first - left->first) / (bottom->second - top->second);
  EXPECT_NEAR(ratio, 308.0 / 220, 0.05 * 308 / 220) << "the ellipse, width over height";
  std::cout << "character picture: ellipse " << right->first - left->first << " x "
            << bottom->second - top->second << " px, " << ratio << "\n";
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
  ExpectLabelsInProportionAndDiscsInView(shot, shown, graphics);
}

struct Window {
  const char* name;
  Emulator emulator;
  std::vector<std::string> resources;
  bool cells = false;  // the character picture, chosen by name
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
  const std::string start = std::string("sleep 1; COLORTERM=truecolor ") +
                            (window.cells ? "MINPATH_PICTURE=cells " : "") + "exec \"$0\"";
  XTerminal terminal(window.emulator, {"sh", "-c", start, MINPATH_BINARY}, window.resources);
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
  const testing::AssertionResult shown = terminal.WaitFor(
      [](const Screenshot& s) { return s.Count(Ground) > s.width * s.height / 3; }, 15000, shot);
  shot.Save(name);
  ASSERT_TRUE(shown) << "no picture";
  // The last of the picture may still be on its way: once more, when it is all there.
  EXPECT_TRUE(terminal.WaitForSteady(10000, shot)) << "the picture keeps changing";
  shot.Save(name);
  if (window.cells) {
    ExpectTheCellPictureInProportion(shot);
  } else {
    ExpectThePicture(shot, ThePicture());
  }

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
        Window{"KittyFontSizeSix", Emulator::Kitty, {"font_size=6"}},
        Window{"KittyFontSizeEight", Emulator::Kitty, {"font_size=8"}},
        Window{"KittyLargeFont", Emulator::Kitty, {"font_size=20"}},
        Window{"XtermFiveByEightCharacterPicture",
               Emulator::Xterm,
               {"XTerm*vt100.font: -misc-fixed-medium-r-normal--8-80-75-75-c-50-iso10646-1"},
               true}),
    NameOf);

}  // namespace
