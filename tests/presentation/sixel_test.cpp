// The sixel encoder, checked by decoding its stream back to pixels; and the placement that fits
// the picture into the window.
#include "presentation/sixel.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "picture/graphics.h"
#include "presentation/pixel_presenter.h"
#include "presentation/pixel_protocol.h"
#include "presentation/pixel_view.h"
#include "terminal/sequences.h"

namespace presentation {
namespace {

// A sixel stream read back: the raster size, the colour registers defined (RGB in percent) and
// the register painted into each pixel (-1: never painted).
struct Decoded {
  // Both sizes stay 0 until the raster attributes are read, and pixels is allocated only then. A
  // sixel that came before them would be reported as outside the raster and skipped.
  int width = 0;
  int height = 0;
  std::map<int, std::array<int, 3>> registers;
  std::vector<int> pixels;
};

// Reads the numbers after position `at`, separated by ';'.
std::vector<int> Numbers(const std::string& s, size_t& at) {
  // The list starts with one 0 and each ';' adds another, so a number left out reads as 0 and
  // numbers[0] exists even when no digit follows. "1;1;640;480" gives four numbers, and `at` ends
  // on the first character that is neither a digit nor ';'.
  std::vector<int> numbers{0};
  for (; at < s.size() && ((s[at] >= '0' && s[at] <= '9') || s[at] == ';'); ++at) {
    if (s[at] == ';')
      numbers.push_back(0);
    else
      numbers.back() = numbers.back() * 10 + (s[at] - '0');
  }
  return numbers;
}

Decoded DecodeSixel(const std::string& stream) {
  Decoded out;
  // The 1 in the middle asks the terminal to leave unpainted pixels as they are, which a
  // transparent margin depends on.
  const std::string head = "\x1bP0;1;0q";
  EXPECT_EQ(stream.substr(0, head.size()), head);
  // The stream must close with the two-byte string terminator. The loop below stops short of it,
  // since its bytes would otherwise be taken for sixels.
  EXPECT_EQ(stream.substr(stream.size() - 2), "\x1b\\");
  size_t at = head.size();
  int x = 0, band = 0, colour = 0;
  while (at < stream.size() - 2) {
    const char c = stream[at++];
    if (c == '"') {
      const std::vector<int> raster = Numbers(stream, at);
      EXPECT_EQ(raster.size(), 4u);
      EXPECT_EQ(raster[0], 1);  // square pixels
      EXPECT_EQ(raster[1], 1);
      out.width = raster[2];
      out.height = raster[3];
      out.pixels.assign(static_cast<size_t>(out.width * out.height), -1);
    } else if (c == '#') {
      const std::vector<int> numbers = Numbers(stream, at);
      colour = numbers[0];
      // One number only selects a register, as in "#3"; five also define it, as in "#3;2;0;67;67".
      // Either way the register becomes the current colour.
      if (numbers.size() == 5) {
        EXPECT_EQ(numbers[1], 2);  // RGB
        out.registers[colour] = {numbers[2], numbers[3], numbers[4]};
      }
    } else if (c == '$') {
      // Back to the first column of the same band, so that another colour can be painted over
      // these six rows; '-' below moves on to the next six.
      x = 0;
    } else if (c == '-') {
      x = 0;
      ++band;
    } else {
      int count = 1;
      char sixel = c;
      // A repeat carries its count before the sixel: "!100~" paints '~' in 100 columns. A plain
      // byte counts as a run of one.
      if (c == '!') {
        count = Numbers(stream, at)[0];
        sixel = stream[at++];
      }
      // A sixel byte is 0x3f plus six bits, so 0x3f paints nothing and 0x7e paints all six rows.
      EXPECT_TRUE(sixel >= 0x3f && sixel <= 0x7e) << "byte " << int(sixel) << " at " << at;
      EXPECT_TRUE(out.registers.count(colour))
          << "register " << colour << " used before it is defined";
      for (; count > 0; --count, ++x) {
        // Bit 0 is the top row of the band. 'B' is 0x42, which leaves 3 after the offset: bits 0
        // and 1, so in band 2 it paints rows 12 and 13.
        for (int bit = 0; bit < 6; ++bit) {
          if (((sixel - 0x3f) >> bit & 1) == 0) continue;
          const int y = band * 6 + bit;
          EXPECT_TRUE(x < out.width && y < out.height)
              << "sixel outside the raster at " << x << "," << y;
          // A failed EXPECT does not stop the function, so this check is what keeps the write
          // below inside the vector.
          if (x >= out.width || y >= out.height) continue;
          int& pixel = out.pixels[static_cast<size_t>(y * out.width + x)];
          pixel = colour;  // a later pass paints over an earlier one
        }
      }
    }
  }
  return out;
}

// Returned by value, so that a test can change an entry of its copy and leave the shared palette
// alone.
std::array<picture::Rgb, 16> Vga() { return picture::Palette; }

// Widened to int because the decoded pixels need -1 for "never painted", which a uint8_t cannot
// hold.
std::vector<int> AsInts(const std::vector<uint8_t>& pixels) {
  return {pixels.begin(), pixels.end()};
}

struct RoundTrip {
  // Becomes the last part of the test's name through NameOf, so it has to be unique in the suite
  // and made of letters, digits or underscores.
  const char* name;
  int width;
  int height;
  std::vector<uint8_t> (*make)(int width, int height);
};

std::vector<uint8_t> RandomColours(int width, int height) {
  // Seeded from the size alone, so each run encodes the same pixels and a failure can be repeated.
  std::mt19937 random(width * 31 + height);
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
  for (uint8_t& pixel : pixels) pixel = static_cast<uint8_t>(random() % 16);
  return pixels;
}

// Long runs of a colour with single pixels of others, as a picture of lines on a ground has.
std::vector<uint8_t> LinesOnGround(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height), 3);
  // The column is y * width / height, rounded down, which stays below width: at 200 x 30, row 1
  // gets column 6 and row 29 column 193. The middle row is drawn afterwards and covers the
  // diagonal's pixel there.
  for (int y = 0; y < height; ++y) pixels[static_cast<size_t>(y * width + y * width / height)] = 4;
  for (int x = 0; x < width; ++x) pixels[static_cast<size_t>((height / 2) * width + x)] = 15;
  return pixels;
}

// Every colour, the last columns of each row in colour 0.
std::vector<uint8_t> TrailingBlack(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height), 0);
  // At a width of 33, columns 0 to 15 cycle through the colours and columns 16 to 32 stay 0. An
  // encoder that left out trailing zeros would leave those pixels at -1 when decoded.
  for (int i = 0; i < width * height; ++i)
    if (i % width < width / 2) pixels[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 16);
  return pixels;
}

class SixelRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(SixelRoundTrip, DecodesBackToTheSamePixels) {
  const RoundTrip& c = GetParam();
  const std::vector<uint8_t> pixels = c.make(c.width, c.height);
  const Decoded decoded = DecodeSixel(EncodeSixel({c.width, c.height, pixels, Vga()}));
  EXPECT_EQ(decoded.width, c.width);
  EXPECT_EQ(decoded.height, c.height);
  // An unpainted pixel is -1, which no source pixel can be, so equality also shows that the whole
  // picture was painted.
  EXPECT_EQ(decoded.pixels, AsInts(pixels));
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in RoundTrip's namespace;
// without it a failure prints the parameter as raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.name; }
std::string NameOf(const testing::TestParamInfo<RoundTrip>& info) { return info.param.name; }

// The heights cover how bands can end: 13 and 19 rows leave one row over for a last band, while 12
// fill two bands exactly.
INSTANTIATE_TEST_SUITE_P(Images, SixelRoundTrip,
                         testing::Values(RoundTrip{"OnePixel", 1, 1, RandomColours},
                                         RoundTrip{"OneColumn", 1, 13, RandomColours},
                                         RoundTrip{"PartialLastBand", 37, 19, RandomColours},
                                         RoundTrip{"WholeBands", 40, 12, RandomColours},
                                         RoundTrip{"LongRuns", 200, 30, LinesOnGround},
                                         RoundTrip{"TrailingColourZero", 33, 7, TrailingBlack}),
                         NameOf);

TEST(Sixel, DefinesOnlyTheColoursUsedInPercentOfFullLevel) {
  const std::vector<uint8_t> pixels = {3, 3, 4, 15, 8, 3};
  std::array<picture::Rgb, 16> palette = Vga();
  // 0xAA is 170 of 255, or 66.7 percent, so the 67 expected below also checks that levels are
  // rounded and not cut off.
  palette[3] = {0x00, 0xAA, 0xAA};
  const Decoded decoded = DecodeSixel(EncodeSixel({6, 1, pixels, palette}));
  const std::map<int, std::array<int, 3>> expected = {
      {3, {0, 67, 67}}, {4, {67, 0, 0}}, {8, {33, 33, 33}}, {15, {100, 100, 100}}};
  // The whole map is compared, so a definition of an unused colour fails the test as surely as a
  // missing one.
  EXPECT_EQ(decoded.registers, expected);
}

TEST(Sixel, WritesRunsAsRepeats) {
  // Six rows of one colour make a single full band, whose every sixel is '~'. Written one by one,
  // the 100 columns alone would pass the 60 bytes allowed below.
  const std::vector<uint8_t> pixels(100 * 6, 3);
  const std::string stream = EncodeSixel({100, 6, pixels, Vga()});
  EXPECT_NE(stream.find("#3!100~"), std::string::npos) << stream;
  EXPECT_LT(stream.size(), 60u);
}

// Each band's most frequent colour is one run over the whole band (a partial last band's rows
// only), before the other colours are painted over it.
TEST(Sixel, PaintsEachBandsMostFrequentColourFirstAsOneRun) {
  const std::vector<uint8_t> pixels = LinesOnGround(200, 14);  // bands of 6, 6 and 2 rows
  const std::string stream = EncodeSixel({200, 14, pixels, Vga()});
  const std::string colours = "#3;2;0;67;67#4;2;67;0;0#15;2;100;100;100";
  // '~' sets all six rows and 'B' only the top two, which are all that the last band has. After
  // the ground, '$' returns to the first column and #4 starts the diagonal.
  const std::string bands[] = {colours + "#3!200~$#4", "-#3!200~$#4", "-#3!200B$#4"};
  size_t at = 0;
  for (const std::string& band : bands) {
    // Each search starts where the band before was found, which holds the bands to their order.
    // The leading '-' keeps the second text from matching inside the first.
    at = stream.find(band, at);
    ASSERT_NE(at, std::string::npos) << band << " in " << stream;
  }
}

TEST(Scaling, FourByThreeBoxes) {
  struct Case {
    int width, height;
    PixelBox box;
  };
  // The side that runs out first decides: 800 x 480 is limited by its height, 480 * 4 / 3 = 640,
  // and 1000 x 1000 by its width, 1000 * 3 / 4 = 750. An empty side gives an empty box.
  for (const Case& c : std::vector<Case>{{800, 480, {640, 480}},
                                         {640, 480, {640, 480}},
                                         {1000, 1000, {1000, 750}},
                                         {880, 552, {736, 552}},
                                         {0, 5, {0, 0}}})
    EXPECT_EQ(FitFourByThree(c.width, c.height), c.box) << c.width << " x " << c.height;
}

TEST(SixelPlacement, LargestAreaAboveTheLastRowWithinTheLimit) {
  struct Case {
    const char* what;
    terminal::TerminalSize window;
    int cellWidth, cellHeight;
    std::array<int, 2> graphic{};  // the largest image the terminal tells; 0 x 0: none
    PicturePlace place;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {.what = "xterm 10 x 20: the picture as it is, centred",
       .window = {80, 25}, .cellWidth = 10, .cellHeight = 20,
       .place = {.column = 9, .row = 1, .columns = 64, .rows = 24,
                 .pixelWidth = 640, .pixelHeight = 480}},
      {.what = "kitty 11 x 23: scaled up, 6 pixels into its first column",
       .window = {80, 25}, .cellWidth = 11, .cellHeight = 23,
       .place = {.column = 7, .row = 1, .columns = 68, .rows = 24,
                 .pixelWidth = 736, .pixelHeight = 552, .marginLeft = 6}},
      {.what = "large window: 1000 wide at most, the margin within 1000 high",
       .window = {200, 60}, .cellWidth = 10, .cellHeight = 20,
       .place = {.column = 51, .row = 11, .columns = 100, .rows = 39,
                 .pixelWidth = 1000, .pixelHeight = 750, .marginTop = 15}},
      {.what = "a margin that would pass 1000 wide: two bands less",
       .window = {121, 40}, .cellWidth = 10, .cellHeight = 20,
       .place = {.column = 12, .row = 2, .columns = 99, .rows = 37,
                 .pixelWidth = 984, .pixelHeight = 738, .marginLeft = 3, .marginTop = 1}},
      {.what = "a page on 2560 x 1440 at 1x, 4096 x 4096 at most",
       .window = {80, 25}, .cellWidth = 32, .cellHeight = 57, .graphic = {4096, 4096},
       .place = {.column = 12, .row = 1, .columns = 58, .rows = 24,
                 .pixelWidth = 1824, .pixelHeight = 1368, .marginLeft = 16}},
      {.what = "the same page at 2x: the same cells",
       .window = {80, 25}, .cellWidth = 64, .cellHeight = 115, .graphic = {4096, 4096},
       .place = {.column = 12, .row = 1, .columns = 58, .rows = 24,
                 .pixelWidth = 3680, .pixelHeight = 2760, .marginLeft = 16}},
      {.what = "a window of 640 x 500 in 8 x 20 cells: 640 x 480 as drawn",
       .window = {80, 25}, .cellWidth = 8, .cellHeight = 20, .graphic = {640, 500},
       .place = {.column = 1, .row = 1, .columns = 80, .rows = 24,
                 .pixelWidth = 640, .pixelHeight = 480}},
      {.what = "a window of 320 x 250 in 4 x 10 cells: the least picture",
       .window = {80, 25}, .cellWidth = 4, .cellHeight = 10, .graphic = {320, 250},
       .place = {.column = 1, .row = 1, .columns = 80, .rows = 24,
                 .pixelWidth = 320, .pixelHeight = 240}},
      {.what = "wide window: height decides",
       .window = {160, 25}, .cellWidth = 10, .cellHeight = 20,
       .place = {.column = 49, .row = 1, .columns = 64, .rows = 24,
                 .pixelWidth = 640, .pixelHeight = 480}},
      {.what = "within the largest image the terminal tells",
       .window = {200, 60}, .cellWidth = 10, .cellHeight = 20, .graphic = {1200, 900},
       .place = {.column = 41, .row = 8, .columns = 120, .rows = 45,
                 .pixelWidth = 1200, .pixelHeight = 900}},
      {.what = "tall window: width decides",
       .window = {80, 50}, .cellWidth = 10, .cellHeight = 20,
       .place = {.column = 1, .row = 10, .columns = 80, .rows = 31,
                 .pixelWidth = 800, .pixelHeight = 600, .marginTop = 10}},
  };
  // clang-format on

  for (const Case& c : cases) {
    const PicturePlace place =
        SixelPlace(c.window, {&Sixel, c.cellWidth, c.cellHeight, c.graphic[0], c.graphic[1]});
    EXPECT_EQ(place, c.place) << c.what;
    // The picture's centre is the centre of the rows above the last one, to the pixel.
    const int left = (place.column - 1) * c.cellWidth + place.marginLeft;
    const int top = (place.row - 1) * c.cellHeight + place.marginTop;
    EXPECT_NEAR(left + place.pixelWidth / 2.0, c.window.columns * c.cellWidth / 2.0, 1) << c.what;
    EXPECT_NEAR(top + place.pixelHeight / 2.0, (c.window.rows - 1) * c.cellHeight / 2.0, 1)
        << c.what;
  }
}

// A margin leaves its pixels unpainted, so that the screen shows through, and the image follows it.
TEST(SixelMargin, LeavesTheMarginTransparentBeforeTheImage) {
  // A left margin alone, a top margin that ends inside a band, and both together, with 13 rows
  // being two whole bands and one row more.
  for (const SixelMargin margin : {SixelMargin{5, 0}, SixelMargin{0, 4}, SixelMargin{3, 13}}) {
    const std::vector<uint8_t> pixels = LinesOnGround(40, 20);
    const Decoded decoded = DecodeSixel(EncodeSixel({40, 20, pixels, Vga()}, margin));
    ASSERT_EQ(decoded.width, margin.left + 40);
    ASSERT_EQ(decoded.height, margin.top + 20);
    for (int y = 0; y < decoded.height; ++y) {
      for (int x = 0; x < decoded.width; ++x) {
        const bool inMargin = x < margin.left || y < margin.top;
        // The margin is subtracted to get back to the source pixel: with a margin of 3,13 the
        // decoded pixel 3,13 is pixel 0 of the picture.
        const int expected =
            inMargin ? -1 : pixels[static_cast<size_t>((y - margin.top) * 40 + x - margin.left)];
        ASSERT_EQ(decoded.pixels[static_cast<size_t>(y * decoded.width + x)], expected)
            << x << "," << y << " with a margin of " << margin.left << "," << margin.top;
      }
    }
  }
}

// The margin is one empty run before each pass, with the pass's own empty columns: a band of
// black with a red column 6 after a margin of 5.
TEST(SixelMargin, IsOneRunBeforeEachPass) {
  std::vector<uint8_t> pixels(8 * 6, 0);
  for (size_t row = 0; row < 6; ++row) pixels[row * 8 + 6] = 4;
  EXPECT_EQ(EncodeSixel({8, 6, pixels, Vga()}, {5, 0}),
            "\x1bP0;1;0q\"1;1;13;6#0;2;0;0;0#4;2;67;0;0#0!5?!8~$#4!11?~\x1b\\");
}

TEST(SixelFrame, ShowsTheFramebufferWithItsBackgroundOverAClearedWindow) {
  picture::Graphics graphics;
  int driver = picture::Detect, mode = 0;
  InitGraph(graphics, driver, mode, "");
  SetBkColor(graphics, 3);
  SetColor(graphics, 4);
  Line(graphics, 0, 0, 639, 479);
  const std::string frame = PixelFrame(graphics, {80, 25}, {&Sixel, 10, 20});
  // Black is set before the clear because a terminal may erase with its current background. Row 1,
  // column 9 is where a 640 x 480 picture is centred in 80 columns of 10 pixels.
  const std::string start =
      "\x1b[?25l\x1b[0;40m" + std::string(terminal::seq::ClearScreen) + "\x1b[1;9H";
  ASSERT_EQ(frame.substr(0, start.size()), start);
  // All that follows the start must be one sixel stream, since the decoder expects its head at the
  // front and its terminator at the very end.
  const Decoded decoded = DecodeSixel(frame.substr(start.size()));
  // The background changes only how register 0 is defined; the pixels themselves keep the value 0.
  EXPECT_EQ(decoded.pixels, AsInts(graphics.pixels));
  EXPECT_EQ(decoded.registers.at(0), (std::array<int, 3>{0, 67, 67})) << "colour 0 shows as cyan";
}

}  // namespace
}  // namespace presentation
