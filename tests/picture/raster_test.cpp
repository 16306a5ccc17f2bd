// The display list drawn again at other sizes: the same pixels at 640 x 480, and at every other
// scale unbroken arcs of the pen's width, legible labels inside their discs, and arrowheads.
#include "picture/raster.h"

#include <gtest/gtest.h>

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

  Frame(const Graphics& graphics, int w, int h)
      : width(w), height(h), pixels(Rasterise(graphics.calls, w, h)) {}

  double Scale() const { return std::min(width / 640.0, height / 480.0); }
  int Pen() const { return std::max(1, static_cast<int>(Round(Scale()))); }
  int Font() const { return std::max(1, static_cast<int>(std::floor(Scale()))); }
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

// The white of a vertex's disc, found from just above its label.
std::vector<bool> Disc(const Frame& frame, Point centre) {
  const Point at = frame.Map(centre);
  const Point start{at.first, at.second - 4 * frame.Font() - 1};
  EXPECT_EQ(frame.At(start.first, start.second), White)
      << "disc at " << at.first << "," << at.second;
  std::vector<bool> disc(frame.pixels.size());
  for (auto [x, y] : Flood(frame, start, [&](int x, int y) { return frame.At(x, y) == White; }))
    disc[static_cast<size_t>(y * frame.width + x)] = true;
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
  const Point a = frame.Map(tail), b = frame.Map(head);
  const std::vector<bool> from = Disc(frame, tail), to = Disc(frame, head);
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

// Every label shows its glyphs at the font's size in red on the disc's white, with a font pixel
// of white around the ink, so that the label stands inside its disc.
TEST(Rasterise, LabelsAreTheGlyphsAtAWholeSizeInsideTheirDiscs) {
  const Graphics graphics = Picture(10, support::CompleteAdjacency(10));
  const std::vector<Point> centres = Centres(graphics);
  for (const Size size : Scales) {
    const Frame frame(graphics, size.width, size.height);
    const int k = frame.Font();
    EXPECT_EQ(k, frame.Scale() < 2 ? 1 : static_cast<int>(frame.Scale()));
    for (size_t v = 0; v < centres.size(); ++v) {
      const std::string label = std::to_string(v + 1);
      const Point at = frame.Map(centres[v]);
      const int width = GlyphSize * k * static_cast<int>(label.size());
      const int left = at.first - width / 2, top = at.second - GlyphSize * k / 2;
      // A glyph's ink spans columns 2..6 and rows 1..7 of its cell: one font pixel around it.
      for (int y = top; y < top + (GlyphSize + 1) * k; ++y) {
        for (int x = left + k; x < left + width; ++x) {
          const int column = (x - left) / k, row = (y - top) / k;
          const bool ink =
              row < GlyphSize &&
              Glyph(label[static_cast<size_t>(column / GlyphSize)])[static_cast<size_t>(row)] &
                  0x80 >> column % GlyphSize;
          ASSERT_EQ(frame.At(x, y), ink ? Red : White)
              << "label " << label << " at " << x - left << "," << y - top << ", " << size.width
              << "x" << size.height;
        }
      }
    }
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
  SetTextJustify(graphics, 1, 1);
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
      const std::vector<bool> disc = Disc(frame, head);
      const Point h = frame.Map(head), t = frame.Map(tail);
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
