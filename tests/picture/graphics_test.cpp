#include "picture/graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace picture {
namespace {

// A graphics screen just opened, as the picture finds it.
struct GraphicsTest : testing::Test {
  void SetUp() override {
    // Both are passed by reference and overwritten with the driver and mode that were chosen.
    int driver = Detect, mode = -1;
    InitGraph(graphics, driver, mode, "dir");
    EXPECT_EQ(driver, Vga16);
    EXPECT_EQ(mode, Mode640x480);
  }

  // Every pixel of the given colour.
  std::vector<std::pair<int, int>> PixelsOf(int colour) const {
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        if (graphics.At(x, y) == colour) found.emplace_back(x, y);
      }
    }
    return found;
  }

  Graphics graphics;
};

TEST_F(GraphicsTest, OpensBlankAtSixHundredFortyByFourHundredEighty) {
  EXPECT_EQ(GetMaxX(graphics), 639);
  EXPECT_EQ(GetMaxY(graphics), 479);
  EXPECT_EQ(PixelsOf(0).size(), size_t{Width * Height});
  // The record keeps the driver as asked for, Detect, not the one chosen.
  EXPECT_EQ(graphics.calls, (std::vector<Call>{{Op::InitGraph, {Detect}, "dir"}}));
}

TEST_F(GraphicsTest, LineSetsBothEndPointsAndOnePixelPerStep) {
  SetColor(graphics, 4);
  Line(graphics, 10, 10, 20, 15);
  EXPECT_EQ(graphics.At(10, 10), 4);
  EXPECT_EQ(graphics.At(20, 15), 4);
  // The line spans 10 columns and 5 rows, so it steps along x and sets one pixel in each of the
  // columns 10 to 20.
  EXPECT_EQ(PixelsOf(4).size(), 11u);
  Line(graphics, 300, 200, 300, 200);
  EXPECT_EQ(graphics.At(300, 200), 4);
  EXPECT_EQ(graphics.calls.back(), (Call{Op::Line, {300, 200, 300, 200}}));
}

TEST_F(GraphicsTest, LineIsClippedAtTheEdges) {
  SetColor(graphics, 4);
  Line(graphics, -100, 240, 700, 240);
  EXPECT_EQ(PixelsOf(4).size(), size_t{Width});
  for (int x = 0; x < Width; ++x) ASSERT_EQ(graphics.At(x, 240), 4) << x;

  // A colour not used before in this test keeps the pixel counts of the lines apart.
  SetColor(graphics, 2);
  Line(graphics, -32768, -32768, 32767, 32767);   // the whole 16-bit range, through (0, 0)
  EXPECT_EQ(PixelsOf(2).size(), size_t{Height});  // the diagonal, over the red line at (240, 240)
  EXPECT_EQ(graphics.At(0, 0), 2);
  EXPECT_EQ(graphics.At(479, 479), 2);

  SetColor(graphics, 5);
  Line(graphics, -50, -10, -5, -300);  // wholly off the screen
  EXPECT_TRUE(PixelsOf(5).empty());
}

TEST_F(GraphicsTest, PieSliceIsARoundDiscFilledAndOutlined) {
  SetColor(graphics, 4);
  SetFillStyle(graphics, 1, 15);
  PieSlice(graphics, 100, 100, 0, 360, 10);
  // The bounds start inverted, so the first painted pixel sets all four.
  int minX = Width, maxX = 0, minY = Height, maxY = 0;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      if (graphics.At(x, y) == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  EXPECT_EQ(minX, 90);
  EXPECT_EQ(maxX, 110);
  EXPECT_EQ(minY, 90);
  EXPECT_EQ(maxY, 110);
  for (auto [x, y] : {std::pair{90, 100}, {110, 100}, {100, 90}, {100, 110}}) {
    EXPECT_EQ(graphics.At(x, y), 4);
  }
  EXPECT_EQ(graphics.At(100, 100), 15);
  for (int dy = -10; dy <= 10; ++dy) {
    for (int dx = -10; dx <= 10; ++dx) {
      // Pixels within radius 10 must be painted, which catches gaps between fill and outline.
      if (dx * dx + dy * dy <= 100) {
        EXPECT_NE(graphics.At(100 + dx, 100 + dy), 0) << dx << "," << dy;
      }
    }
  }
  // The pixel is 8 off in both directions, and 64 + 64 = 128 exceeds 100.
  EXPECT_EQ(graphics.At(92, 92), 0);  // the corners of the square stay empty

  PieSlice(graphics, 0, 479, 0, 360, 10);  // clipped at a corner
  EXPECT_EQ(graphics.At(0, 479), 15);
}

TEST_F(GraphicsTest, BackgroundColourIsAPaletteMappingNotARepaint) {
  SetColor(graphics, 4);
  Line(graphics, 0, 0, 9, 0);
  SetBkColor(graphics, 3);
  // The stored number stays 0; what changes is the RGB value that number 0 is shown as.
  EXPECT_EQ(graphics.At(20, 20), 0);
  EXPECT_EQ(PixelRgb(graphics, 20, 20), (Rgb{0x00, 0xAA, 0xAA}));
  EXPECT_EQ(PixelRgb(graphics, 5, 0), (Rgb{0xAA, 0x00, 0x00}));
  EXPECT_EQ(ShownPalette(graphics)[0], Palette[3]);
  EXPECT_EQ(ShownPalette(graphics)[4], Palette[4]);
}

// Ink rows of a glyph, top to bottom, as '#' and '.'.
std::vector<std::string> GlyphArt(char c) {
  std::vector<std::string> rows;
  for (uint8_t bits : Glyph(c)) {
    std::string row;
    // The top bit is the leftmost column, and the shift binds before the &, so 0x18 gives
    // "...##...".
    for (int column = 0; column < GlyphSize; ++column) row += (bits & 0x80 >> column) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST_F(GraphicsTest, CentredTextPaintsOnlyGlyphPixels) {
  SetFillStyle(graphics, 1, 15);
  PieSlice(graphics, 567, 110, 0, 360, 10);
  SetColor(graphics, 4);
  SetTextJustify(graphics, TextAcross::Centre, TextDown::Centre);
  OutTextXY(graphics, 567, 110, "10");
  // Two cells of 8 x 8 from (559, 106): each pixel is glyph red or stays disc white.
  for (int y = 0; y < GlyphSize; ++y) {
    for (int x = 0; x < 2 * GlyphSize; ++x) {
      const std::string row = GlyphArt(x < GlyphSize ? '1' : '0')[static_cast<size_t>(y)];
      const bool ink = row[static_cast<size_t>(x % GlyphSize)] == '#';
      EXPECT_EQ(graphics.At(559 + x, 106 + y), ink ? 4 : 15) << x << "," << y;
    }
  }
  size_t ink = 0;
  for (char c : {'1', '0'}) {
    for (uint8_t bits : Glyph(c)) ink += static_cast<size_t>(__builtin_popcount(bits));
  }
  EXPECT_EQ(PixelsOf(4).size(), ink);
  EXPECT_EQ(graphics.calls.back(), (Call{Op::OutTextXY, {567, 110}, "10"}));
}

TEST_F(GraphicsTest, JustificationPlacesTheTextBox) {
  struct Case {
    TextAcross h;
    TextDown v;
    int left, top;  // the 8 x 8 box's top left for "8" at (100, 100)
  };
  for (const Case& c : {Case{TextAcross::Left, TextDown::Top, 100, 100},
                        Case{TextAcross::Centre, TextDown::Centre, 96, 96},
                        Case{TextAcross::Right, TextDown::Bottom, 93, 93}}) {
    int driver = Detect, mode = 0;
    InitGraph(graphics, driver, mode, "");
    SetColor(graphics, 4);
    SetTextJustify(graphics, c.h, c.v);
    OutTextXY(graphics, 100, 100, "8");
    for (int y = 0; y < GlyphSize; ++y) {
      for (int x = 0; x < GlyphSize; ++x) {
        const bool ink = GlyphArt('8')[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
        EXPECT_EQ(graphics.At(c.left + x, c.top + y), ink ? 4 : 0)
            << int(c.h) << int(c.v) << " " << x << "," << y;
      }
    }
  }
}

TEST(Font, DigitsHaveInkAndOtherCharactersAreBlank) {
  for (char c = '0'; c <= '9'; ++c) {
    int ink = 0;
    for (uint8_t bits : Glyph(c)) ink += __builtin_popcount(bits);
    EXPECT_GT(ink, 10) << c;
  }
  for (uint8_t bits : Glyph('x')) EXPECT_EQ(bits, 0);
}

}  // namespace
}  // namespace picture
