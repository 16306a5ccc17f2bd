// DrawArrow: an arc drawn once more from its head to its tail, with the arrowhead near the head.
#pragma once
#include <cstdint>

#include "picture/graphics.h"

namespace picture {

inline constexpr int ArrowTipDistance = 20;  // pixels from the head's centre to the tip of the V

// (x1, y1) is the tail vertex's centre, (x2, y2) the head's. Draws exactly three lines in the
// current colour: the arc from the head back to the tail (Role::ArcBack), then the two sides of a V
// (Role::Wing, each with the arc's ends) whose tip lies ArrowTipDistance pixels from the head's
// centre towards the tail and whose open ends lie 30 pixels from it.
void DrawArrow(Graphics& graphics, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);

}  // namespace picture
