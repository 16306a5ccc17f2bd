#include "picture/arrow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace picture {
namespace {

struct Segment {
  int x1, y1, x2, y2;
};

struct ArrowCase {
  std::string name;
  Segment arc;                 // tail, then head
  std::vector<Segment> lines;  // exactly the three lines, in order: the arc back, the two wings
};

Call LineCall(const Segment& s, Role role, ArcEnds arc = {}) {
  return Call{Op::Line, {s.x1, s.y1, s.x2, s.y2}, {}, role, arc};
}

class DrawArrowTest : public testing::TestWithParam<ArrowCase> {};

// The wings carry the arc they belong to, so that each can be drawn again on its own.
TEST_P(DrawArrowTest, DrawsExactlyTheThreeLines) {
  const ArrowCase& c = GetParam();
  Graphics graphics;
  DrawArrow(graphics, static_cast<uint16_t>(c.arc.x1), static_cast<uint16_t>(c.arc.y1),
            static_cast<uint16_t>(c.arc.x2), static_cast<uint16_t>(c.arc.y2));
  const ArcEnds arc{c.arc.x1, c.arc.y1, c.arc.x2, c.arc.y2};
  std::vector<Call> expected{LineCall(c.lines[0], Role::ArcBack)};
  for (size_t i : {1u, 2u}) expected.push_back(LineCall(c.lines[i], Role::Wing, arc));
  EXPECT_EQ(graphics.calls, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Arrowheads, DrawArrowTest,
    testing::Values(
        ArrowCase{.name = "VerticalHeadBelow",
                  .arc = {319, 20, 319, 458},
                  .lines = {{319, 458, 319, 20}, {319, 438, 314, 428}, {319, 438, 324, 428}}},
        ArrowCase{.name = "VerticalHeadAbove",
                  .arc = {319, 458, 319, 20},
                  .lines = {{319, 20, 319, 458}, {319, 40, 314, 50}, {319, 40, 324, 50}}},
        ArrowCase{.name = "HorizontalHeadRight",
                  .arc = {12, 239, 626, 239},
                  .lines = {{626, 239, 12, 239}, {606, 239, 596, 234}, {606, 239, 596, 244}}},
        ArrowCase{.name = "HorizontalHeadLeft",
                  .arc = {626, 239, 12, 239},
                  .lines = {{12, 239, 626, 239}, {32, 239, 42, 234}, {32, 239, 42, 244}}},
        ArrowCase{.name = "General",
                  .arc = {626, 239, 567, 368},
                  .lines = {{567, 368, 626, 239}, {582, 342, 575, 351}, {577, 340, 575, 351}}},
        // a x m = -16.5 rounds away from zero to -17; halves to even would give -16.
        ArrowCase{.name = "ExactHalf",
                  .arc = {573, 173, 493, 293},
                  .lines = {{493, 293, 573, 173}, {512, 270, 504, 276}, {507, 266, 504, 276}}},
        // Both wing ends round to the same point: one short segment drawn twice.
        ArrowCase{.name = "NearlyHorizontal",
                  .arc = {400, 236, 200, 240},
                  .lines = {{200, 240, 400, 236}, {230, 240, 220, 240}, {230, 240, 220, 240}}},
        // 20 cos(theta) is below 0.5: the tip falls on the head's centre.
        ArrowCase{.name = "NearlyVerticalHeadBelow",
                  .arc = {300, 100, 301, 400},
                  .lines = {{301, 400, 300, 100}, {304, 370, 301, 400}, {298, 370, 301, 400}}},
        ArrowCase{.name = "NearlyVerticalHeadAbove",
                  .arc = {301, 400, 300, 100},
                  .lines = {{300, 100, 301, 400}, {297, 130, 300, 100}, {303, 130, 300, 100}}},
        ArrowCase{.name = "HeadOnTail",
                  .arc = {100, 100, 100, 100},
                  .lines = {{100, 100, 100, 100}, {100, 120, 95, 130}, {100, 120, 105, 130}}},
        // The offsets are signed: a V beyond the left edge is passed on as negative points.
        ArrowCase{.name = "OffTheLeftEdge",
                  .arc = {0, 0, 5, 0},
                  .lines = {{5, 0, 0, 0}, {-15, 0, -25, -5}, {-15, 0, -25, 5}}}),
    [](const testing::TestParamInfo<ArrowCase>& param) { return param.param.name; });

}  // namespace
}  // namespace picture
