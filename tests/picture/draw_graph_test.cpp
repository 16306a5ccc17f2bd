#include "picture/draw_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "picture/arrow.h"
#include "support/graph_builder.h"
#include "support/png.h"

namespace picture {
namespace {

using Points = std::vector<std::pair<int, int>>;

using support::AdjacencyOf;
using support::CompleteAdjacency;

Graphics Picture(uint8_t n, const graph::Adjacencies& sets) {
  Graphics graphics;
  DrawGraphPicture(graphics, n, sets);
  return graphics;
}

std::vector<Call> CallsOf(const Graphics& graphics, Op op) {
  std::vector<Call> found;
  for (const Call& call : graphics.calls) {
    if (call.op == op) found.push_back(call);
  }
  return found;
}

// Discs are drawn in vertex order, so index i holds the centre of vertex i + 1.
Points DiscCentres(const Graphics& graphics) {
  Points centres;
  for (const Call& call : CallsOf(graphics, Op::PieSlice)) {
    centres.emplace_back(call.args[0], call.args[1]);
  }
  return centres;
}

Call LineCall(std::pair<int, int> from, std::pair<int, int> to, Role role, ArcEnds arc = {}) {
  return Call{Op::Line, {from.first, from.second, to.first, to.second}, {}, role, arc};
}

// ---- The picture as a display list ----

struct LayoutCase {
  uint8_t n;
  Points points;
};

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

// No arcs are needed, since a vertex without neighbours gets its disc too.
TEST_P(LayoutTest, VerticesLieOnTheEllipseClockwiseFromTheRight) {
  EXPECT_EQ(DiscCentres(Picture(GetParam().n, {})), GetParam().points);
}

// The points fit an ellipse centred at (319, 239) with half-axes 307 and 219. For n = 10 the step
// is 36 degrees: vertex 2 is at 319 + 307 cos 36 = 567.4 and 239 + 219 sin 36 = 367.7, rounded to
// (567, 368). Screen y grows downwards, so growing angles run clockwise.
INSTANTIATE_TEST_SUITE_P(
    DrawGraph, LayoutTest,
    testing::Values(LayoutCase{.n = 1, .points = {{626, 239}}},
                    LayoutCase{.n = 2, .points = {{626, 239}, {12, 239}}},
                    LayoutCase{.n = 4, .points = {{626, 239}, {319, 458}, {12, 239}, {319, 20}}},
                    LayoutCase{.n = 10,
                               .points = {{626, 239},
                                          {567, 368},
                                          {414, 447},
                                          {224, 447},
                                          {71, 368},  //
                                          {12, 239},
                                          {71, 110},
                                          {224, 31},
                                          {414, 31},
                                          {567, 110}}}));

TEST(DrawGraphPicture, ArcsInOrderThenWhiteDiscsWithRedCentredLabels) {
  const Graphics graphics = Picture(10, CompleteAdjacency(10));
  const Points& p = DiscCentres(graphics);
  const auto& calls = graphics.calls;
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], (Call{Op::InitGraph, {Detect}, "c:\\kiv\\drv"}));
  EXPECT_EQ(calls[1], (Call{Op::SetBkColor, {3}}));
  EXPECT_EQ(calls[2], (Call{Op::SetColor, {4}}));

  // Tail by tail, head by head: each arc's line, then its arrow's three lines, the first of
  // them the arc reversed.
  size_t k = 3;
  for (size_t i = 0; i < 10; ++i) {
    for (size_t j = 0; j < 10; ++j) {
      if (i == j) continue;
      ASSERT_EQ(calls[k], LineCall(p[i], p[j], Role::Arc)) << k;
      ASSERT_EQ(calls[k + 1], LineCall(p[j], p[i], Role::ArcBack)) << k;
      for (size_t wing : {k + 2, k + 3}) {
        EXPECT_EQ(calls[wing].op, Op::Line);
        EXPECT_EQ(calls[wing].role, Role::Wing);
        EXPECT_EQ(calls[wing].arc, (ArcEnds{p[i].first, p[i].second, p[j].first, p[j].second}));
      }
      k += 4;
    }
  }
  EXPECT_EQ(k, 3u + 90 * 4);
  EXPECT_EQ(calls[k++], (Call{Op::SetTextJustify, {1, 1}}));
  for (size_t i = 0; i < 10; ++i) {
    const auto [x, y] = p[i];
    const std::vector<Call> disc(calls.begin() + static_cast<long>(k),
                                 calls.begin() + static_cast<long>(k + 5));
    EXPECT_EQ(disc, (std::vector<Call>{{Op::SetColor, {15}},
                                       {Op::SetFillStyle, {1, 15}},
                                       {Op::PieSlice, {x, y, 0, 360, 10}},
                                       {Op::SetColor, {4}},
                                       {Op::OutTextXY, {x, y}, std::to_string(i + 1)}}));
    k += 5;
  }
  EXPECT_EQ(k, calls.size());
  EXPECT_EQ(calls.back(), (Call{Op::OutTextXY, {567, 110}, "10"}));
  support::WritePng("complete-graph-10.png", graphics);
}

TEST(DrawGraphPicture, ArcsBothWaysGetAnArrowheadAtEachEnd) {
  const Graphics graphics = Picture(4, AdjacencyOf({{1, 3}, {3, 1}}));
  EXPECT_EQ(CallsOf(graphics, Op::Line),
            (std::vector<Call>{LineCall({626, 239}, {12, 239}, Role::Arc),
                               LineCall({12, 239}, {626, 239}, Role::ArcBack),
                               LineCall({32, 239}, {42, 234}, Role::Wing, {626, 239, 12, 239}),
                               LineCall({32, 239}, {42, 244}, Role::Wing, {626, 239, 12, 239}),
                               LineCall({12, 239}, {626, 239}, Role::Arc),
                               LineCall({626, 239}, {12, 239}, Role::ArcBack),
                               LineCall({606, 239}, {596, 234}, Role::Wing, {12, 239, 626, 239}),
                               LineCall({606, 239}, {596, 244}, Role::Wing, {12, 239, 626, 239})}));
  for (auto [x, y] : Points{{32, 239}, {42, 234}, {42, 244}, {606, 239}, {596, 234}, {596, 244}}) {
    EXPECT_EQ(graphics.At(x, y), 4) << x << "," << y;
  }
  EXPECT_EQ(graphics.At(319, 239), 4);   // the line between them
  EXPECT_EQ(graphics.At(618, 239), 15);  // covered by vertex 1's disc
}

TEST(DrawGraphPicture, EmptySetsGiveTheDiscsAlone) {
  const Graphics graphics = Picture(10, {});
  EXPECT_TRUE(CallsOf(graphics, Op::Line).empty());
  EXPECT_EQ(CallsOf(graphics, Op::PieSlice).size(), 10u);
  // Three set-up calls, one for text justification and five per disc make 54.
  EXPECT_EQ(graphics.calls.size(), 3u + 1 + 10 * 5);
}

TEST(DrawGraphPicture, FoundPath) {
  // The path 2, 5, 9, 10 is passed as three arcs, each drawn as four lines.
  const Graphics graphics = Picture(10, AdjacencyOf({{2, 5}, {5, 9}, {9, 10}}));
  EXPECT_EQ(CallsOf(graphics, Op::Line).size(), 3u * 4);
  support::WritePng("found-path-10.png", graphics);
}

// ---- The prompt and the text screen it leaves ----

}  // namespace
}  // namespace picture
