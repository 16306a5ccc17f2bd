#include "presentation/cell_presenter.h"

#include <gtest/gtest.h>

namespace presentation {
namespace {

CellPicture Picture(int columns, int rows, std::vector<PictureCell> cells) {
  CellPicture picture;
  picture.columns = columns;
  picture.rows = rows;
  picture.cells = std::move(cells);
  return picture;
}

TEST(CellFrame, EveryRowPlacedWithExplicitColoursInAnsiOrder) {
  // Red on cyan, red on white; blue on brown, light blue on yellow.
  const std::vector<PictureCell> cells = {{U'a', 4, 3}, {U'b', 4, 3},  {U'1', 4, 15},
                                          {U'→', 1, 6}, {U' ', 9, 14}, {U' ', 9, 14}};
  const CellPicture picture = Picture(3, 2, cells);
  EXPECT_EQ(CellFrame(picture, true),
            "\x1b[?25l"
            "\x1b[1;1H\x1b[0;31;46mab\x1b[0;31;107m1"
            "\x1b[2;1H\x1b[0;34;43m\u2192\x1b[0;94;103m  ");
}

TEST(CellFrame, WithoutUtf8OnlyAsciiBytesGoOut) {
  EXPECT_EQ(CellFrame(Picture(2, 1, {{U'>', 0, 0}, {U'⠒', 0, 0}}), false),
            "\x1b[?25l\x1b[1;1H\x1b[0;30;40m>?");
}

}  // namespace
}  // namespace presentation
