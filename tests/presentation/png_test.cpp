// The paletted PNG encoder, read back with libpng: the header it writes, and every pixel's colour.
#include "presentation/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "picture/draw_graph.h"
#include "support/graph_builder.h"
#include "support/png.h"

namespace presentation {
namespace {

// IHDR comes first, right after the 8-byte signature and the chunk's length and type.
constexpr size_t BitDepthAt = 24, ColourTypeAt = 25;

struct Shape {
  const char* name;
  int width, height;
};

class PngShapes : public testing::TestWithParam<Shape> {};

// Odd widths end each row in the middle of a byte.
TEST_P(PngShapes, DecodesToEveryPixelsPaletteColour) {
  const Shape shape = GetParam();
  std::array<picture::Rgb, 16> palette;
  for (int i = 0; i < 16; ++i) {
    palette[i] = {static_cast<uint8_t>(i * 11), static_cast<uint8_t>(255 - i * 5),
                  static_cast<uint8_t>(i * 3)};
  }
  std::vector<uint8_t> pixels;
  for (int y = 0; y < shape.height; ++y) {
    for (int x = 0; x < shape.width; ++x)
      pixels.push_back(static_cast<uint8_t>((x * 7 + y * 3) % 16));
  }
  const PixelView view{shape.width, shape.height, pixels, palette};
  const std::vector<uint8_t> png = EncodePng(view, Z_BEST_COMPRESSION);
  EXPECT_EQ(png[BitDepthAt], 4);
  EXPECT_EQ(png[ColourTypeAt], 3);

  const support::DecodedPng decoded = support::ReadPng(png);
  ASSERT_EQ(decoded.width, shape.width);
  ASSERT_EQ(decoded.height, shape.height);
  EXPECT_TRUE(decoded.paletted);
  EXPECT_EQ(decoded.paletteEntries, 16);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const picture::Rgb& colour = palette[pixels[i]];
    ASSERT_EQ(decoded.rgb[i * 3], colour.r) << "pixel " << i;
    ASSERT_EQ(decoded.rgb[i * 3 + 1], colour.g) << "pixel " << i;
    ASSERT_EQ(decoded.rgb[i * 3 + 2], colour.b) << "pixel " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Png, PngShapes,
                         testing::Values(Shape{.name = "OnePixel", .width = 1, .height = 1},
                                         Shape{.name = "OddWidth", .width = 7, .height = 3},
                                         Shape{.name = "EvenWidth", .width = 16, .height = 5},
                                         Shape{.name = "TallAndThin", .width = 3, .height = 40}),
                         [](const testing::TestParamInfo<Shape>& param) {
                           return std::string(param.param.name);
                         });

// The graph's picture as the program draws it, at every compression level and with runs only (as
// kitty images go), in the colours it shows: colour 0 as the cyan background.
TEST(Png, GraphPictureDecodesToTheFramebufferAtEveryLevel) {
  picture::Graphics graphics;
  const graph::Model model =
      support::BuildModel(5, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {4, 5, 1}, {5, 1, 1}}, 1, 3);
  picture::DrawGraphPicture(graphics, 5, model.Adjacency);
  for (int level : {0, 1, 6, 9, Z_DEFAULT_COMPRESSION}) {
    const support::DecodedPng decoded = support::ReadPng(EncodePng(ViewOf(graphics), level));
    EXPECT_EQ(decoded.paletteEntries, 16) << "level " << level;
    EXPECT_TRUE(support::SamePicture(decoded, graphics)) << "level " << level;
  }
  EXPECT_TRUE(
      support::SamePicture(support::ReadPng(EncodePng(ViewOf(graphics), 1, Z_RLE)), graphics));
}

// A failed deflate (a level zlib refuses stands in for the want of memory) is no PNG at all.
TEST(Png, AFailedDeflateGivesNothing) {
  const std::vector<uint8_t> pixels(64, 1);
  const std::array<picture::Rgb, 16> palette{};
  EXPECT_TRUE(EncodePng({8, 8, pixels, palette}, 42).empty());
}

}  // namespace
}  // namespace presentation
