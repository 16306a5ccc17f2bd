/*
 * Checks how a recorded drawing of a graph is turned into a window of character cells, each with a
 * glyph, a foreground and a background. Most tests go through Render, which draws a graph into a
 * picture::Graphics and hands that to RenderCells; the CellPicture that comes back is read with
 * At, whose columns and rows count from 1. Expected positions are written out for fixed window
 * sizes, so a change in the layout arithmetic shows up as shifted numbers. Helpers turn cells back
 * into something measurable, such as the glyphs around a label or the centres of the discs in
 * pixels.
 */
#include "presentation/cell_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "console/cp866.h"
#include "picture/draw_graph.h"
#include "support/graph_builder.h"

namespace presentation {
namespace {

using support::AdjacencyOf;
using support::CompleteAdjacency;

// The drawing has to be complete before RenderCells is called, since the cells are made from what
// the Graphics holds. No cell aspect is passed here, so the positions expected from this helper
// hold for the default aspect only.
CellPicture Render(uint8_t n, const graph::Adjacencies& sets, int columns, int rows,
                   CellGlyphs glyphs = CellGlyphs::Braille) {
  picture::Graphics graphics;
  picture::DrawGraphPicture(graphics, n, sets);
  return RenderCells(graphics, columns, rows, glyphs);
}

// U+2800 is the braille pattern without dots and is excluded: a cell counts only when at least one
// dot is set, so an empty pattern can't pass for a piece of a line.
bool IsBraille(char32_t glyph) { return glyph > U'\u2800' && glyph <= U'\u28FF'; }

// Cells are compared whole, so an unused cell must carry this foreground as well, although a space
// doesn't show it.
constexpr PictureCell BlankBlack{U' ', 7, 0};
// The graph picture's colours.
constexpr uint8_t Ground = picture::BackgroundColour, Arc = picture::ArcColour;
constexpr uint8_t Disc = picture::DiscColour, Label = picture::LabelColour;

struct AreaCase {
  int columns, rows;
  int left, top, width, height;
};

// A cell counts as twice as high as wide, so 25 rows are worth 50 column widths and a 4:3 block is
// 50 * 4 / 3, rounded to 67 columns. The 13 columns left over put 6 before it, hence left = 7. At
// 80 x 60 the width is the limit: 80 * 3 / 4 / 2 gives 30 rows, with 15 above them, hence top =
// 16.
TEST(CellPicture, AreaIsTheLargestCentredFourByThreeBlockOnBlack) {
  for (const AreaCase& c :
       {AreaCase{.columns = 80, .rows = 25, .left = 7, .top = 1, .width = 67, .height = 25},
        AreaCase{.columns = 140, .rows = 45, .left = 11, .top = 1, .width = 120, .height = 45},
        AreaCase{.columns = 80, .rows = 60, .left = 1, .top = 16, .width = 80, .height = 30},
        AreaCase{.columns = 1, .rows = 1, .left = 1, .top = 1, .width = 0, .height = 0}}) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    const CellPicture picture = Render(4, {}, c.columns, c.rows);
    EXPECT_EQ(picture.left, c.left);
    EXPECT_EQ(picture.top, c.top);
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    // The cells cover the whole window, not just the picture's block. This is an ASSERT because
    // the loops below read each position and must not run on a vector of another size.
    ASSERT_EQ(picture.cells.size(), static_cast<size_t>(c.columns * c.rows));
    for (int row = 1; row <= c.rows; ++row) {
      for (int column = 1; column <= c.columns; ++column) {
        const bool inside =
            column >= c.left && column < c.left + c.width && row >= c.top && row < c.top + c.height;
        if (!inside) {
          ASSERT_EQ(picture.At(column, row), BlankBlack) << column << "," << row;
        }
      }
    }
    // A window of one cell leaves no block, so there is no corner to look at; the loop above has
    // already required that cell to be black.
    if (c.width > 0) {
      EXPECT_EQ(picture.At(c.left, c.top), (PictureCell{U' ', Ground, Ground}));
    }
  }
}

struct LabelCase {
  int columns, rows;
  uint8_t n;
  std::vector<std::tuple<std::string, int, int>> labels;  // text, column and row of its first cell
};

// Vertices run clockwise on the screen from the right-hand end: with four of them 2 is at the
// bottom, 3 at the left and 4 at the top. With ten, 6 is opposite 1 and 10 comes just before 1, at
// the upper right.
TEST(CellPicture, NumbersAreLabelsOnTheirDiscsAtTheirVertices) {
  for (const LabelCase& c :
       {LabelCase{.columns = 80,
       .rows = 25,
       .n = 4,
       .labels = {{"1", 72, 13}, {"2", 40, 24}, {"3", 8, 13}, {"4", 40, 2}}},
        LabelCase{.columns = 80,
        .rows = 25,
        .n = 10,
        .labels = {{"1", 72, 13}, {"6", 8, 13}, {"10", 66, 6}}},
        LabelCase{.columns = 140,
        .rows = 45,
        .n = 4,
        .labels = {{"1", 128, 23}, {"2", 71, 43}, {"3", 13, 23}, {"4", 71, 2}}}}) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) +
                 " n=" + std::to_string(c.n));
    // The complete graph brings lines to each disc from many sides, so the checks below also show
    // that discs and labels cover the arcs.
    const CellPicture picture = Render(c.n, CompleteAdjacency(c.n), c.columns, c.rows);
    for (const auto& [text, column, row] : c.labels) {
      for (size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(picture.At(column + static_cast<int>(i), row),
                  (PictureCell{char32_t(text[i]), Label, Disc}))
            << text;
      }
      // The disc goes on beyond the label: on both sides of a digit, before "10".
      EXPECT_EQ(picture.At(column - 1, row).background, Disc) << text;
      // For "10" the cell at column + 1 holds the 0, which the loop above has already checked.
      if (text.size() == 1) {
        EXPECT_EQ(picture.At(column + 1, row).background, Disc) << text;
      }
    }
  }
}

// In column 72 the disc fills the lower half of row 12, all of row 13 and the upper half of row
// 14, which is four half cells. One column to the left it fills row 13 alone, and that missing
// corner is what makes it round.
TEST(CellPicture, DiscIsRoundedWithHalfCells) {
  const CellPicture picture = Render(4, {}, 80, 25);
  EXPECT_EQ(picture.At(72, 12), (PictureCell{U'▄', Disc, Ground}));
  EXPECT_EQ(picture.At(72, 14), (PictureCell{U'▀', Disc, Ground}));
  EXPECT_EQ(picture.At(71, 13), (PictureCell{U' ', Disc, Disc}));
  EXPECT_EQ(picture.At(71, 12), (PictureCell{U' ', Ground, Ground}));
}

TEST(CellPicture, ArcIsBrailleOnTheGroundBetweenItsDiscs) {
  // The range stops one cell short of the head's disc: at 80 x 25 the arrow itself is in column
  // 70, so only columns up to 69 hold plain line.
  for (auto [columns, rows, from, to, row] :
       {std::tuple{80, 25, 11, 69, 13}, {140, 45, 17, 123, 23}}) {
    const CellPicture picture = Render(4, AdjacencyOf({{3, 1}}), columns, rows);
    for (int column = from; column <= to; ++column) {
      const PictureCell& cell = picture.At(column, row);
      EXPECT_TRUE(IsBraille(cell.glyph)) << columns << ": " << column;
      EXPECT_EQ(cell.foreground, Arc);
      EXPECT_EQ(cell.background, Ground);
    }
    EXPECT_FALSE(IsBraille(picture.At(from, row - 1).glyph));  // one dot row thin
    EXPECT_FALSE(IsBraille(picture.At(from, row + 1).glyph));
  }
}

struct HeadCase {
  unsigned tail, head;
  CellGlyphs glyphs;
  char32_t arrow;
  int column, row;  // the cell beyond the head's disc, at 80 x 25
};

TEST(CellPicture, EveryArcShowsItsDirectionNextToItsHead) {
  // clang-format off
  const HeadCase cases[] = {
      {.tail = 3, .head = 1, .glyphs = CellGlyphs::Braille, .arrow = U'→', .column = 70, .row = 13},
      {.tail = 1, .head = 3, .glyphs = CellGlyphs::Braille, .arrow = U'←', .column = 10, .row = 13},
      {.tail = 4, .head = 2, .glyphs = CellGlyphs::Braille, .arrow = U'↓', .column = 40, .row = 22},
      {.tail = 2, .head = 4, .glyphs = CellGlyphs::Braille, .arrow = U'↑', .column = 40, .row = 4},
      {.tail = 3, .head = 1, .glyphs = CellGlyphs::Blocks, .arrow = U'►', .column = 70, .row = 13},
      {.tail = 1, .head = 3, .glyphs = CellGlyphs::Blocks, .arrow = U'◄', .column = 10, .row = 13},
      {.tail = 4, .head = 2, .glyphs = CellGlyphs::Blocks, .arrow = U'▼', .column = 40, .row = 22},
      {.tail = 2, .head = 4, .glyphs = CellGlyphs::Blocks, .arrow = U'▲', .column = 40, .row = 4},
  };
  // clang-format on
  for (const HeadCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.tail) + "->" + std::to_string(c.head) +
                 (c.glyphs == CellGlyphs::Blocks ? " in blocks" : ""));
    const CellPicture picture = Render(4, AdjacencyOf({{c.tail, c.head}}), 80, 25, c.glyphs);
    EXPECT_EQ(picture.At(c.column, c.row), (PictureCell{c.arrow, Arc, Ground}));
    int arrows = 0;
    // Each comparison adds 0 or 1, so the sum is the number of cells with this glyph. Exactly 1
    // means that the arrow found above is not repeated along the line or at the tail.
    for (const PictureCell& cell : picture.cells) arrows += cell.glyph == c.arrow;
    EXPECT_EQ(arrows, 1);
  }
}

// The glyphs in the block of cells around a vertex's label.
std::u32string Around(const CellPicture& picture, int column, int row) {
  // The block is 7 columns by 5 rows, and all of it must lie inside the window: around (72, 13) it
  // spans columns 69 to 75 and rows 11 to 15. The tests only search the result, so a slanted arrow
  // may stand in any of these cells.
  std::u32string glyphs;
  for (int r = row - 2; r <= row + 2; ++r) {
    for (int c = column - 3; c <= column + 3; ++c) glyphs += picture.At(c, r).glyph;
  }
  return glyphs;
}

TEST(CellPicture, BothWaysAndDiagonalArcsGetAnArrowAtEachHead) {
  const CellPicture picture = Render(10, AdjacencyOf({{1, 2}, {2, 1}}), 80, 25);
  // Vertex 1 at (72, 13), vertex 2 down and to the left of it.
  EXPECT_NE(Around(picture, 72, 13).find(U'↗'), std::u32string::npos);
  EXPECT_NE(Around(picture, 66, 20).find(U'↙'), std::u32string::npos);
}

// Only a line the display list names an arc gets an arrow, even one drawn there and straight back.
TEST(CellPicture, ALineThatIsNoArcHasNoArrow) {
  picture::Graphics graphics;
  int driver = picture::Detect, mode = 0;
  InitGraph(graphics, driver, mode, "");
  SetColor(graphics, 4);
  Line(graphics, 20, 20, 600, 400);
  Line(graphics, 600, 400, 20, 20);
  const CellPicture picture = RenderCells(graphics, 80, 25, CellGlyphs::Braille);
  int dotted = 0;
  for (const PictureCell& cell : picture.cells) {
    // An arrow would be neither a space nor braille, so this one condition rules out arrows of
    // whatever direction.
    EXPECT_TRUE(cell.glyph == U' ' || IsBraille(cell.glyph)) << static_cast<uint32_t>(cell.glyph);
    dotted += IsBraille(cell.glyph);
  }
  // The line spans 580 of the 640 pixels across, which is about 61 of the block's 67 columns, and
  // it touches at least one cell in each of them.
  EXPECT_GT(dotted, 60);
  EXPECT_EQ(picture.At(40, 13).background, 0);  // no SetBkColor: the ground stays black
}

// For the Linux console, whose fonts have the glyphs of code page 866 but no braille, and the
// 8-bit sets: lines along a row or a column in box drawing, other lines in half cells.
TEST(CellPicture, BlocksUseOnlyTheGlyphsOfTheTextScreen) {
  const CellPicture picture = Render(10, CompleteAdjacency(10), 80, 25, CellGlyphs::Blocks);
  int halves = 0;
  for (const PictureCell& cell : picture.cells) {
    ASSERT_TRUE(console::Cp866Of(cell.glyph).has_value()) << static_cast<uint32_t>(cell.glyph);
    halves += cell.glyph == U'▀' || cell.glyph == U'▄' || cell.glyph == U'█';
  }
  // A blank picture would pass the glyph check above, since a space is in the code page too; this
  // minimum shows that the lines were really drawn.
  EXPECT_GT(halves, 300);
  EXPECT_EQ(picture.At(66, 6), (PictureCell{U'1', Label, Disc}));
  EXPECT_EQ(picture.At(67, 6), (PictureCell{U'0', Label, Disc}));
}

TEST(CellPicture, BlocksDrawRowsAndColumnsAsBoxLinesAndSlopesAsHalfCells) {
  const CellPicture across = Render(4, AdjacencyOf({{3, 1}}), 80, 25, CellGlyphs::Blocks);
  for (int column = 11; column <= 69; ++column)
    EXPECT_EQ(across.At(column, 13), (PictureCell{U'─', Arc, Ground})) << column;
  const CellPicture down = Render(4, AdjacencyOf({{4, 2}}), 80, 25, CellGlyphs::Blocks);
  // The rows end at 21 because row 22 holds the arrow into vertex 2.
  for (int row = 4; row <= 21; ++row)
    EXPECT_EQ(down.At(40, row), (PictureCell{U'│', Arc, Ground})) << row;
  const CellPicture both = Render(4, AdjacencyOf({{3, 1}, {4, 2}}), 80, 25, CellGlyphs::Blocks);
  EXPECT_EQ(both.At(40, 13), (PictureCell{U'┼', Arc, Ground}));

  // From vertex 4 at the top down to vertex 1 at the right: a half cell or two in every column
  // between the discs, each row reached from the one above.
  const CellPicture slope = Render(4, AdjacencyOf({{4, 1}}), 80, 25, CellGlyphs::Blocks);
  int lastRow = 0;
  for (int column = 44; column <= 68; ++column) {
    int row = 0;
    for (int r = 1; r <= 25; ++r) {
      const char32_t glyph = slope.At(column, r).glyph;
      // Rows are scanned downwards and a later match replaces an earlier one, so row ends up as
      // the lowest half cell of the column, or 0 when there is none.
      if (glyph == U'▀' || glyph == U'▄' || glyph == U'█') row = r;
    }
    ASSERT_GT(row, 0) << column;
    if (lastRow > 0) {
      // From one column to the next the line may go down by one row at most: 5 then 6 passes, 5
      // then 7 would be a gap. The first column has nothing to compare with, which is what lastRow
      // = 0 stands for.
      EXPECT_LE(row - lastRow, 1) << column;
    }
    lastRow = row;
    EXPECT_EQ(slope.At(column, row).foreground, Arc);
    EXPECT_EQ(slope.At(column, row).background, Ground);
  }
}

// The centres of the discs in pixels on the screen, from the white half cells of each disc.
std::vector<std::pair<double, double>> DiscCentres(const CellPicture& picture, int cellWidth,
                                                   int cellHeight) {
  // Each cell is split into an upper and a lower half, so 80 x 25 cells become a grid of 80 x 50.
  // In that grid 0 is not white, 1 is white and not yet counted, and 2 is already assigned to a
  // disc.
  const int halves = 2 * picture.rows;
  std::vector<int> white(static_cast<size_t>(picture.columns * halves));
  for (int row = 1; row <= picture.rows; ++row) {
    for (int column = 1; column <= picture.columns; ++column) {
      const PictureCell& cell = picture.At(column, row);
      // A label's cell counts as wholly white, since its digit stands on the disc's background. A
      // half block contributes only the half that its white foreground paints.
      const bool paper = cell.background == 15 && cell.glyph != U'▀' && cell.glyph != U'▄';
      const bool top = paper || (cell.foreground == 15 && cell.glyph == U'▀');
      const bool bottom = paper || (cell.foreground == 15 && cell.glyph == U'▄');
      // Rows and columns from 1 become indexes from 0: in 80 columns the cell (72, 13) fills half
      // rows 24 and 25, at indexes 24 * 80 + 71 = 1991 and 2071.
      white[static_cast<size_t>((2 * row - 2) * picture.columns + column - 1)] = top;
      white[static_cast<size_t>((2 * row - 1) * picture.columns + column - 1)] = bottom;
    }
  }
  std::vector<std::pair<double, double>> centres;
  for (size_t start = 0; start < white.size(); ++start) {
    if (white[start] != 1) continue;
    double x = 0, y = 0;
    int count = 0;
    std::vector<size_t> todo{start};
    // A half cell is marked when it is put on the list, not when it is taken off; otherwise two
    // neighbours could both add it and it would weigh twice in the mean.
    white[start] = 2;
    while (!todo.empty()) {
      const size_t at = todo.back();
      todo.pop_back();
      const int column = static_cast<int>(at) % picture.columns;
      const int half = static_cast<int>(at) / picture.columns;
      // The middle of the half cell is what is summed: with cells of 10 x 20 pixels, column 71 and
      // half row 24 give (715, 245).
      x += (column + 0.5) * cellWidth, y += (half + 0.5) * cellHeight / 2.0, ++count;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int c = column + dx, h = half + dy;
        // Without the column check the index would run on from the last column of one line into
        // the first column of the next and join patches that don't touch.
        if (c < 0 || c >= picture.columns || h < 0 || h >= halves) continue;
        const auto next = static_cast<size_t>(h * picture.columns + c);
        if (white[next] == 1) white[next] = 2, todo.push_back(next);
      }
    }
    centres.emplace_back(x / count, y / count);
  }
  return centres;
}

struct CellShape {
  int width, height;  // of a cell in pixels
  int columns, rows;  // of the window
};

// On the screen the ellipse of the vertices is 1.4 times as wide as high, as at 640 x 480
// (vertices 1 and 3 at its horizontal ends, 2 and 4 at its vertical ones), in cells of any shape.
TEST(CellPicture, EllipseHasThePicturesProportionsOnTheScreen) {
  for (const CellShape c :
       {CellShape{5, 8, 80, 25}, CellShape{6, 13, 80, 25}, CellShape{10, 20, 80, 25},
        CellShape{11, 23, 100, 40}, CellShape{8, 20, 80, 25}, CellShape{9, 16, 200, 50}}) {
    picture::Graphics graphics;
    picture::DrawGraphPicture(graphics, 4, {});
    const CellPicture picture = RenderCells(graphics, c.columns, c.rows, CellGlyphs::Braille,
                                            CellAspect(c.width, c.height));
    auto centres = DiscCentres(picture, c.width, c.height);
    // Four patches mean that no disc fell apart and no two merged. The ASSERT also guards the
    // lines below, which dereference iterators into this vector and would be invalid if it were
    // empty.
    ASSERT_EQ(centres.size(), 4u) << c.width << "x" << c.height;
    const auto [left, right] = std::minmax_element(
        centres.begin(), centres.end(), [](auto a, auto b) { return a.first < b.first; });
    const auto [top, bottom] = std::minmax_element(
        centres.begin(), centres.end(), [](auto a, auto b) { return a.second < b.second; });
    // Centres are known only from whole half cells, so the ratio may be off by 5 per cent, between
    // 1.33 and 1.47.
    EXPECT_NEAR((right->first - left->first) / (bottom->second - top->second), 1.4, 0.05 * 1.4)
        << c.width << "x" << c.height << " cells in " << c.columns << "x" << c.rows;
  }
}

// A zero in either dimension is enough for the usual aspect, so a known width alone is not used.
// Otherwise the aspect is height over width, about 2.17 for 6 x 13.
TEST(CellPicture, CellsOfUnknownSizeAreTwiceAsHighAsWide) {
  EXPECT_EQ(CellAspect(0, 0), UsualCellAspect);
  EXPECT_EQ(CellAspect(10, 0), UsualCellAspect);
  EXPECT_EQ(CellAspect(6, 13), 13.0 / 6);
}

}  // namespace
}  // namespace presentation
