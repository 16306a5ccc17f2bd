// The pictures' one line walker: Bresenham's steps over a grid of points, for the raster's pixels
// and the character picture's dots alike.
#pragma once
#include <cstdlib>

namespace picture {

// Calls `visit(x, y)` for every point of the line from (x1, y1) to (x2, y2) in order, both ends
// included; stops early once `visit` returns true.
template <typename Visit>
void WalkLine(int x1, int y1, int x2, int y2, Visit visit) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  for (int error = dx + dy;;) {
    if (visit(x1, y1) || (x1 == x2 && y1 == y2)) return;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x1 += sx;
    if (twice <= dx) error += dx, y1 += sy;
  }
}

}  // namespace picture
