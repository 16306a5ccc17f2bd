#include "picture/arrow.h"

#include <cmath>
#include <numbers>

#include "picture/round.h"

namespace picture {
namespace {

constexpr int WingDistance = 30;  // from the head's centre to the V's open ends
constexpr int Spread = 5;         // half the opening of the V of a vertical or horizontal arc
constexpr double WingAngle = std::numbers::pi / 30;  // 6°, between each side of the V and the arc

// A coordinate of the head plus an offset, in 16-bit arithmetic, as every point is passed on.
int16_t Offset(uint16_t base, long offset) { return static_cast<int16_t>(base + offset); }

}  // namespace

void DrawArrow(Graphics& graphics, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  Line(graphics, Offset(x2, 0), Offset(y2, 0), Offset(x1, 0), Offset(y1, 0), Role::ArcBack);
  const ArcEnds arc{x1, y1, x2, y2};
  const auto dx = static_cast<int16_t>(x1 - x2);
  const auto dy = static_cast<int16_t>(y1 - y2);

  if (dx == 0) {
    // Vertical: the V opens towards the tail; a head below its tail has the V above it.
    const int toward = y2 > y1 ? -1 : 1;
    for (int side : {-Spread, Spread}) {
      Line(graphics, Offset(x2, 0), Offset(y2, toward * ArrowTipDistance), Offset(x2, side),
           Offset(y2, toward * WingDistance), Role::Wing, arc);
    }
  } else if (dy == 0) {
    const int toward = x2 > x1 ? -1 : 1;
    for (int side : {-Spread, Spread}) {
      Line(graphics, Offset(x2, toward * ArrowTipDistance), Offset(y2, 0),
           Offset(x2, toward * WingDistance), Offset(y2, side), Role::Wing, arc);
    }
  } else {
    // The tip's y offset comes from the rounded x offset and the slope, a wing's y offset from the
    // root of what is left of 30², each with the sign of the step from the head to the tail.
    const double m = static_cast<double>(dy) / dx;
    const double theta = std::atan(m);
    const int s = x2 < x1 ? 1 : -1;
    const int sigma = y2 > y1 ? -1 : 1;
    const auto a = static_cast<int16_t>(s * Round(ArrowTipDistance * std::cos(theta)));
    const auto b = static_cast<int16_t>(Round(a * m));
    for (double phi : {theta + WingAngle, theta - WingAngle}) {
      const auto e = static_cast<int16_t>(s * Round(WingDistance * std::cos(phi)));
      const auto f =
          static_cast<int16_t>(sigma * Round(std::sqrt(WingDistance * WingDistance - e * e)));
      Line(graphics, Offset(x2, e), Offset(y2, f), Offset(x2, a), Offset(y2, b), Role::Wing, arc);
    }
  }
}

}  // namespace picture
