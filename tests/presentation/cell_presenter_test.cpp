#include "presentation/cell_presenter.h"

#include <gtest/gtest.h>

#include "terminal/charset.h"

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
  EXPECT_EQ(CellFrame(picture, terminal::Utf8Charset()),
            "\x1b[?25l"
            "\x1b[1;1H\x1b[0;31;46mab\x1b[0;31;107m1"
            "\x1b[2;1H\x1b[0;34;43m\u2192\x1b[0;94;103m  ");
}

// In an 8-bit set the glyphs of code page 866 go out as the set has them (KOI8-R's box drawing
// and half blocks), the others as their nearest ASCII character.
TEST(CellFrame, InAnEightBitSetTheGlyphsAreTheSetsOrTheirNearestAscii) {
  const terminal::Charset koi8 = terminal::CharsetNamed("KOI8-R");
  ASSERT_FALSE(koi8.utf8);
  const CellPicture picture =
      Picture(5, 1, {{U'1', 0, 0}, {U'─', 0, 0}, {U'▀', 0, 0}, {U'►', 0, 0}, {U'⠒', 0, 0}});
  EXPECT_EQ(CellFrame(picture, koi8), "\x1b[?25l\x1b[1;1H\x1b[0;30;40m1\x80\x8b>?");
}

TEST(CellFrame, InTwentyFourBitColourThePcColoursExactly) {
  EXPECT_EQ(CellFrame(Picture(1, 1, {{U'1', 4, 15}}), terminal::Utf8Charset(),
                      console::ColourMode::Exact),
            "\x1b[?25l\x1b[1;1H\x1b[0;38;2;170;0;0;48;2;255;255;255m1");
}

TEST(CellFrame, GlyphsForTheTerminal) {
  EXPECT_EQ(GlyphsFor(true, "xterm-256color"), CellGlyphs::Braille);
  EXPECT_EQ(GlyphsFor(true, nullptr), CellGlyphs::Braille);
  EXPECT_EQ(GlyphsFor(true, "linux"), CellGlyphs::Blocks);
  EXPECT_EQ(GlyphsFor(false, "xterm"), CellGlyphs::Blocks);
}

}  // namespace
}  // namespace presentation
