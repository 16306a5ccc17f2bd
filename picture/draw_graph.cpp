#include "picture/draw_graph.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "picture/arrow.h"
#include "picture/round.h"

namespace picture {

namespace {

constexpr int Margin = 20;       // above and below the ellipse
constexpr double Stretch = 1.4;  // the horizontal semi-axis over the vertical one
constexpr int DiscRadius = 10;
constexpr int Solid = 1;

struct Point {
  int16_t x = 0;
  int16_t y = 0;
};

// The vertices evenly spaced on an ellipse around the centre, clockwise from its right end.
// The angle grows by repeated addition, and the stretch is applied to R times the cosine.
std::array<Point, graph::MaxVertices + 1> Layout(const Graphics& graphics, uint8_t n) {
  const auto cx = static_cast<int16_t>(GetMaxX(graphics) / 2);
  const auto cy = static_cast<int16_t>(GetMaxY(graphics) / 2);
  const auto r = static_cast<int16_t>(cy - Margin);
  const double step = 2 * std::numbers::pi / n;
  double theta = 0.0;
  std::array<Point, graph::MaxVertices + 1> VertexPoints{};
  for (int i = 1; i <= n; ++i) {
    VertexPoints[i] = {static_cast<int16_t>(cx + Round((r * std::cos(theta)) * Stretch)),
                       static_cast<int16_t>(cy + Round(r * std::sin(theta)))};
    theta += step;
  }
  return VertexPoints;
}

}  // namespace

void DrawGraphPicture(Graphics& graphics, uint8_t n, const graph::Adjacencies& sets) {
  int driver = Detect;
  int mode = 0;
  InitGraph(graphics, driver, mode, DriverPath);
  const auto VertexPoints = Layout(graphics, n);

  SetBkColor(graphics, BackgroundColour);
  SetColor(graphics, ArcColour);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      if (!sets[i].Has(static_cast<unsigned>(j))) continue;
      const Point tail = VertexPoints[i], head = VertexPoints[j];
      Line(graphics, tail.x, tail.y, head.x, head.y, Role::Arc);
      DrawArrow(graphics, static_cast<uint16_t>(tail.x), static_cast<uint16_t>(tail.y),
                static_cast<uint16_t>(head.x), static_cast<uint16_t>(head.y));
    }
  }

  // The discs come after every arc, so they cover the lines' ends at the vertices.
  SetTextJustify(graphics, TextAcross::Centre, TextDown::Centre);
  for (int i = 1; i <= n; ++i) {
    const Point p = VertexPoints[i];
    SetColor(graphics, DiscColour);
    SetFillStyle(graphics, Solid, DiscColour);
    PieSlice(graphics, p.x, p.y, 0, 360, DiscRadius);
    SetColor(graphics, LabelColour);
    OutTextXY(graphics, p.x, p.y, std::to_string(i));
  }
}

}  // namespace picture
