// The display list drawn again at other sizes: the same pixels at 640 x 480, and at every other
// scale unbroken arcs of the pen's width, legible labels inside their discs, and arrowheads.
#include "picture/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "picture/arrow.h"
#include "picture/draw_graph.h"
#include "picture/round.h"
#include "support/graph_builder.h"

namespace picture {
namespace {

constexpr int Red = 4, White = 15;

using Point = std::pair<int, int>;

Graphics Picture(uint8_t n, const graph::Adjacencies& sets) {
  Graphics graphics;
  DrawGraphPicture(graphics, n, sets);
  return graphics;
}

std::vector<Point> Centres(const Graphics& graphics) {
  std::vector<Point> centres;
  for (const Call& call : graphics.calls) {
    if (call.op == Op::PieSlice) centres.emplace_back(call.args[0], call.args[1]);
  }
  return centres;
}

// A picture drawn at a size, with the scale its pens and font follow.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  Frame(const Graphics& graphics, int w, int h, double density = 0)
      : width(w), height(h), pixels(Rasterise(graphics.calls, w, h, density)) {}

  double Scale() const { return std::min(width / 640.0, height / 480.0); }
  int Pen() const { return std::max(1, static_cast<int>(Round(Scale()))); }
  Point Map(Point p) const {
    return {static_cast<int>(Round((p.first + 0.5) * width / 640.0 - 0.5)),
            static_cast<int>(Round((p.second + 0.5) * height / 480.0 - 0.5))};
  }
  bool Inside(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
  int At(int x, int y) const {
    return Inside(x, y) ? pixels[static_cast<size_t>(y * width + x)] : -1;
  }
};

// The pixels 8-connected to `from` that `keep` accepts.
template <typename Keep>
std::vector<Point> Flood(const Frame& frame, Point from, Keep keep) {
  std::vector<bool> seen(frame.pixels.size());
  std::vector<Point> found, todo{from};
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (!frame.Inside(x, y) || seen[static_cast<size_t>(y * frame.width + x)] || !keep(x, y))
      continue;
    seen[static_cast<size_t>(y * frame.width + x)] = true;
    found.emplace_back(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) todo.emplace_back(x + dx, y + dy);
    }
  }
  return found;
}

// The white of a vertex's disc (its fill and outline) and the box around it, found from the
// vertex's scaled point: the last white going up through the label and the disc, within twice a
// disc's radius (an arc may go on beyond the outline).
struct FoundDisc {
  std::vector<bool> white;
  int left = 0, top = 0, right = -1, bottom = -1;

  Point Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
  int Radius() const { return (right - left) / 2; }
};

FoundDisc FindDisc(const Frame& frame, Point centre) {
  const auto [x0, y0] = frame.Map(centre);
  Point start{-1, -1};
  const int reach = static_cast<int>(20 * std::max(1.0, frame.Scale())) + 5;
  for (int y = y0; y > y0 - reach && (frame.At(x0, y) == Red || frame.At(x0, y) == White); --y) {
    if (frame.At(x0, y) == White) start = {x0, y};
  }
  FoundDisc disc{std::vector<bool>(frame.pixels.size()), frame.width, frame.height, -1, -1};
  EXPECT_GE(start.first, 0) << "no disc near " << x0 << "," << y0;
  if (start.first < 0) return disc;
  for (auto [x, y] : Flood(frame, start, [&](int x, int y) { return frame.At(x, y) == White; })) {
    disc.white[static_cast<size_t>(y * frame.width + x)] = true;
    disc.left = std::min(disc.left, x), disc.right = std::max(disc.right, x);
    disc.top = std::min(disc.top, y), disc.bottom = std::max(disc.bottom, y);
  }
  return disc;
}

bool Touches(const Frame& frame, const std::vector<bool>& disc, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (frame.Inside(x + dx, y + dy) &&
          disc[static_cast<size_t>((y + dy) * frame.width + x + dx)])
        return true;
    }
  }
  return false;
}

double DistanceToSegment(double x, double y, Point a, Point b) {
  const double dx = b.first - a.first, dy = b.second - a.second;
  const double t =
      std::clamp(((x - a.first) * dx + (y - a.second) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - a.first - t * dx, y - a.second - t * dy);
}

// The red pixels along the arc's line, flooded from where they leave the tail's disc, reach the
// head's disc.
bool ArcUnbroken(const Frame& frame, Point tail, Point head) {
  const FoundDisc tailDisc = FindDisc(frame, tail), headDisc = FindDisc(frame, head);
  const Point a = tailDisc.Centre(), b = headDisc.Centre();
  const std::vector<bool>&from = tailDisc.white, &to = headDisc.white;
  const double corridor = frame.Pen() + 1.0;
  auto along = [&](int x, int y) {
    return frame.At(x, y) == Red && DistanceToSegment(x, y, a, b) <= corridor;
  };
  std::vector<Point> starts;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (along(x, y) && Touches(frame, from, x, y)) starts.emplace_back(x, y);
    }
  }
  for (Point start : starts) {
    for (auto [x, y] : Flood(frame, start, along)) {
      if (Touches(frame, to, x, y)) return true;
    }
  }
  return false;
}

// The red run across the pixel (x, y), along a row or down a column.
int RunThrough(const Frame& frame, int x, int y, int dx, int dy) {
  int run = 0;
  for (int step = -1; step <= 1; step += 2) {
    for (int i = step < 0 ? 0 : 1; frame.At(x + step * i * dx, y + step * i * dy) == Red; ++i)
      ++run;
  }
  return run;
}

struct Size {
  int width;
  int height;
};
constexpr Size Scales[] = {{320, 240},   {480, 360}, {768, 576}, {960, 720},
                           {1920, 1440}, {416, 312}, {880, 660}};

TEST(Rasterise, AtSixHundredFortyByFourHundredEightyIsTheGraphicsLayersRaster) {
  for (const auto& [n, sets] : std::vector<std::pair<uint8_t, graph::Adjacencies>>{
           {10, support::CompleteAdjacency(10)},
           {1, {}},
           {2, support::CompleteAdjacency(2)},
           {4, support::CompleteAdjacency(4)},
           {7, support::CompleteAdjacency(7)},
           {10, support::AdjacencyOf({{1, 6}, {6, 8}, {8, 3}, {3, 10}})}}) {
    const Graphics graphics = Picture(n, sets);
    EXPECT_EQ(Rasterise(graphics.calls, Width, Height), graphics.pixels) << "n = " << int{n};
  }
}

// Every wing is drawn by its own arc: moved after all the arcs' lines, away from its arc's line,
// each stands where it stood. The lines are all of one colour, so their order shows nowhere else.
TEST(Rasterise, WingsStandByTheirOwnArcWhereverTheyAreInTheList) {
  const Graphics graphics = Picture(4, support::CompleteAdjacency(4));
  std::vector<Call> lines, wings, rest;  // the settings and lines, the wings, the discs
  for (const Call& call : graphics.calls) {
    if (call.op == Op::Line) {
      (call.role == Role::Wing ? wings : lines).push_back(call);
    } else {
      (wings.empty() ? lines : rest).push_back(call);
    }
  }
  std::vector<Call> moved = lines;
  moved.insert(moved.end(), wings.begin(), wings.end());
  moved.insert(moved.end(), rest.begin(), rest.end());
  ASSERT_EQ(moved.size(), graphics.calls.size());
  for (const Size size : Scales) {
    EXPECT_EQ(Rasterise(moved, size.width, size.height),
              Rasterise(graphics.calls, size.width, size.height))
        << size.width << "x" << size.height;
  }
}

TEST(Rasterise, EveryArcIsUnbrokenFromTailDiscToHeadDisc) {
  for (uint8_t n : {uint8_t{4}, uint8_t{10}}) {
    const Graphics graphics = Picture(n, support::CompleteAdjacency(n));
    const std::vector<Point> centres = Centres(graphics);
    for (const Size size : Scales) {
      const Frame frame(graphics, size.width, size.height);
      for (size_t i = 0; i < centres.size(); ++i) {
        for (size_t j = i + 1; j < centres.size(); ++j) {
          EXPECT_TRUE(ArcUnbroken(frame, centres[i], centres[j]))
              << i + 1 << "-" << j + 1 << " of " << int{n} << " at " << size.width << "x"
              << size.height;
        }
      }
    }
  }
}

TEST(Rasterise, LinesAreAsWideAsTheScaleRounded) {
  // The vertical arc 2-4 and the horizontal arc 1-3 of four vertices, away from all others.
  const Graphics graphics = Picture(4, support::CompleteAdjacency(4));
  for (const Size size : Scales) {
    const Frame frame(graphics, size.width, size.height);
    const Point vertical = frame.Map({319, 130}), horizontal = frame.Map({470, 239});
    EXPECT_EQ(RunThrough(frame, vertical.first, vertical.second, 1, 0), frame.Pen()) << size.width;
    EXPECT_EQ(RunThrough(frame, horizontal.first, horizontal.second, 0, 1), frame.Pen())
        << size.width;
  }
}

// The red ink of the label inside a disc: every red pixel well inside the disc's outline, since the
// discs cover the arcs' ends.
struct Ink {
  int left = 0, top = 0, right = -1, bottom = -1;
  std::vector<Point> pixels;
};

Ink LabelInk(const Frame& frame, const FoundDisc& disc) {
  const auto [cx, cy] = disc.Centre();
  Ink ink{frame.width, frame.height, -1, -1, {}};
  for (int y = disc.top; y <= disc.bottom; ++y) {
    for (int x = disc.left; x <= disc.right; ++x) {
      if (frame.At(x, y) != Red || std::hypot(x - cx, y - cy) >= disc.Radius() - 1) continue;
      ink.pixels.emplace_back(x, y);
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

// The label's 640 x 480 ink: its glyphs' font pixels from the first ink column and row to the
// last, as rows of '#' and '.'.
std::vector<std::string> GlyphInk(const std::string& label) {
  std::vector<std::string> rows;
  for (int row = 0; row < GlyphSize; ++row) {
    std::string line;
    for (char c : label) {
      for (int column = 0; column < GlyphSize; ++column)
        line += Glyph(c)[static_cast<size_t>(row)] & 0x80 >> column ? '#' : '.';
    }
    rows.push_back(line);
  }
  const auto inked = [](const std::string& line) { return line.find('#') != std::string::npos; };
  while (!inked(rows.back())) rows.pop_back();
  while (!inked(rows.front())) rows.erase(rows.begin());
  size_t first = rows[0].size(), last = 0;
  for (const std::string& line : rows) {
    first = std::min(first, line.find('#'));
    last = std::max(last, line.rfind('#') == std::string::npos ? 0 : line.rfind('#'));
  }
  for (std::string& line : rows) line = line.substr(first, last - first + 1);
  return rows;
}

// The ink sampled at the centre of each cell of the 640 x 480 ink's grid laid over it.
std::vector<std::string> Resampled(const Frame& frame, const Ink& ink, size_t columns,
                                   size_t rows) {
  const double across = (ink.right - ink.left + 1.0) / static_cast<double>(columns);
  const double down = (ink.bottom - ink.top + 1.0) / static_cast<double>(rows);
  std::vector<std::string> sampled(rows, std::string(columns, '.'));
  for (size_t row = 0; row < rows; ++row) {
    for (size_t column = 0; column < columns; ++column) {
      const auto x = ink.left + static_cast<int>((static_cast<double>(column) + 0.5) * across);
      const auto y = ink.top + static_cast<int>((static_cast<double>(row) + 0.5) * down);
      if (frame.At(x, y) == Red) sampled[row][column] = '#';
    }
  }
  return sampled;
}

struct LabelScale {
  double scale;
  int width, height;
};

void PrintTo(const LabelScale& scale, std::ostream* out) { *out << "scale " << scale.scale; }

class Labels : public testing::TestWithParam<LabelScale> {};

// At every scale each label is its 640 x 480 glyphs grown with the picture (never below them),
// ringed by a pen's width of its disc's white, and every disc lies inside the picture with ground
// between it and the edges.
TEST_P(Labels, GrowWithThePictureInsideTheirDiscsAndEveryDiscInView) {
  const auto [scale, width, height] = GetParam();
  const Graphics graphics = Picture(10, support::CompleteAdjacency(10));
  const std::vector<Point> centres = Centres(graphics);
  const Frame frame(graphics, width, height);
  const double inkHeight = 7 * std::max(1.0, scale);
  for (size_t v = 0; v < centres.size(); ++v) {
    const std::string label = std::to_string(v + 1);
    const FoundDisc disc = FindDisc(frame, centres[v]);
    EXPECT_GE(disc.left, 1) << "disc " << label;
    EXPECT_GE(disc.top, 1) << "disc " << label;
    EXPECT_LE(disc.right, width - 2) << "disc " << label;
    EXPECT_LE(disc.bottom, height - 2) << "disc " << label;

    const Ink ink = LabelInk(frame, disc);
    ASSERT_FALSE(ink.pixels.empty()) << "label " << label;
    const int tall = ink.bottom - ink.top + 1;
    EXPECT_GE(tall, 7) << "label " << label;
    EXPECT_NEAR(tall, inkHeight, 0.15 * inkHeight) << "label " << label;

    const std::vector<std::string> glyph = GlyphInk(label);
    EXPECT_EQ(Resampled(frame, ink, glyph[0].size(), glyph.size()), glyph) << "label " << label;

    const int margin = frame.Pen();
    for (auto [x, y] : ink.pixels) {
      for (int dy = -margin; dy <= margin; ++dy) {
        for (int dx = -margin; dx <= margin; ++dx) {
          const int around = frame.At(x + dx, y + dy);
          ASSERT_TRUE(around == Red || around == White)
              << "label " << label << ": colour " << around << " at " << x + dx << "," << y + dy;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, Labels,
                         testing::Values(LabelScale{0.5, 320, 240}, LabelScale{0.65, 416, 312},
                                         LabelScale{1.3, 832, 624}, LabelScale{1.7, 1088, 816},
                                         LabelScale{2.5, 1600, 1200}, LabelScale{4.5, 2880, 2160}),
                         [](const testing::TestParamInfo<LabelScale>& scale) {
                           return std::to_string(scale.param.width) + "x" +
                                  std::to_string(scale.param.height);
                         });

struct DensityCase {
  int width, height;
  double density;        // device pixels of a CSS pixel; 0: not told
  int digitHeight, pen;  // in device pixels
};

// Where the screen's density is told, a vertex number's ink is at least 9 CSS pixels high and an
// arc at least 1 CSS pixel wide; where it is not (a terminal), they follow the scale alone.
TEST(Rasterise, ADensityToldMakesLabelsLegibleAndArcsVisible) {
  const Graphics graphics = Picture(4, support::CompleteAdjacency(4));
  for (const DensityCase& c :
       {DensityCase{640, 480, 0, 7, 1}, DensityCase{640, 480, 1, 9, 1},
        DensityCase{1120, 840, 0, 12, 2}, DensityCase{1120, 840, 3, 27, 3},
        DensityCase{1120, 840, 2.625, 24, 3}, DensityCase{2560, 1920, 2, 28, 4}}) {
    const Frame frame(graphics, c.width, c.height, c.density);
    const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                              std::to_string(c.density);
    const Ink ink = LabelInk(frame, FindDisc(frame, Centres(graphics)[0]));
    EXPECT_EQ(ink.bottom - ink.top + 1, c.digitHeight) << where;
    const Point vertical = frame.Map({319, 130});
    EXPECT_EQ(RunThrough(frame, vertical.first, vertical.second, 1, 0), c.pen) << where;
  }
}

// The arrowhead of one arc: the pixels that the wings add to the arc's line alone.
std::vector<Point> WingPixels(const Frame& with, const Frame& without) {
  std::vector<Point> wings;
  for (int y = 0; y < with.height; ++y) {
    for (int x = 0; x < with.width; ++x) {
      if (with.At(x, y) == Red && without.At(x, y) != Red) wings.emplace_back(x, y);
    }
  }
  return wings;
}

Graphics OneArc(Point tail, Point head, bool arrow) {
  Graphics graphics;
  int driver = Detect, mode = 0;
  InitGraph(graphics, driver, mode, "");
  SetBkColor(graphics, 3);
  SetColor(graphics, Red);
  const auto [x1, y1] = tail;
  const auto [x2, y2] = head;
  Line(graphics, static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
       static_cast<int16_t>(y2));
  if (arrow) {
    DrawArrow(graphics, static_cast<uint16_t>(x1), static_cast<uint16_t>(y1),
              static_cast<uint16_t>(x2), static_cast<uint16_t>(y2));
  } else {
    Line(graphics, static_cast<int16_t>(x2), static_cast<int16_t>(y2), static_cast<int16_t>(x1),
         static_cast<int16_t>(y1));
  }
  SetTextJustify(graphics, TextAcross::Centre, TextDown::Centre);
  for (auto [x, y] : {tail, head}) {
    SetColor(graphics, White);
    SetFillStyle(graphics, 1, White);
    PieSlice(graphics, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 360, 10);
    SetColor(graphics, Red);
    OutTextXY(graphics, static_cast<int16_t>(x), static_cast<int16_t>(y), "10");
  }
  return graphics;
}

// The wings stand on both sides of the arc just outside the head's disc, their tip about half a
// disc's radius beyond its edge, however much the disc grew to hold its label.
TEST(Rasterise, ArrowheadsStandAtTheHeadsOutsideTheirDiscs) {
  const std::pair<Point, Point> arcs[] = {
      {{319, 20}, {319, 458}},    // vertical, head below
      {{12, 239}, {626, 239}},    // horizontal, head right
      {{626, 239}, {567, 368}},   // steep
      {{71, 368}, {414, 447}},    // shallow
      {{573, 173}, {493, 293}}};  // an exact half in the tip's rounding
  for (const auto& [tail, head] : arcs) {
    const Graphics with = OneArc(tail, head, true), without = OneArc(tail, head, false);
    for (const Size size : Scales) {
      const Frame frame(with, size.width, size.height);
      const std::vector<Point> wings = WingPixels(frame, Frame(without, size.width, size.height));
      const std::string where = std::to_string(head.first) + "," + std::to_string(head.second) +
                                " at " + std::to_string(size.width) + "x" +
                                std::to_string(size.height);
      ASSERT_FALSE(wings.empty()) << where;
      const FoundDisc found = FindDisc(frame, head);
      const std::vector<bool>& disc = found.white;
      const Point h = found.Centre(), t = FindDisc(frame, tail).Centre();
      double edge = 0;
      for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
          if (disc[static_cast<size_t>(y * frame.width + x)])
            edge = std::max(edge, std::hypot(x - h.first, y - h.second));
        }
      }
      double nearest = 1e9, farthest = 0;
      int left = 0, right = 0;
      for (auto [x, y] : wings) {
        const double distance = std::hypot(x - h.first, y - h.second);
        nearest = std::min(nearest, distance);
        farthest = std::max(farthest, distance);
        const double side =
            (t.first - h.first) * (y - h.second) - (t.second - h.second) * (x - h.first);
        (side < 0 ? left : right) += side != 0;
      }
      const double s = frame.Scale();
      EXPECT_LE(nearest, edge + 10 * s + frame.Pen() + 1) << where;
      EXPECT_LE(farthest, edge + 20 * s + frame.Pen() + 2) << where;
      EXPECT_GT(left, 0) << where;
      EXPECT_GT(right, 0) << where;
    }
  }
}

}  // namespace
}  // namespace picture
