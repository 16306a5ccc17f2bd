// The kitty encoder: chunks that reassemble into a PNG of the picture, the keys the terminal
// needs in the first chunk only, and the placement and error replies around them.
#include "presentation/kitty.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "presentation/pixel_presenter.h"
#include "presentation/pixel_protocol.h"
#include "support/png.h"
#include "terminal/sequences.h"

namespace presentation {
namespace {

// Checks the kitty encoder by undoing its work: SplitChunks cuts the escape stream into chunks of
// keys and payload, FromBase64 decodes the joined payloads, and the PNG read from them must hold
// the colours that ExpectedRgb looks up in the palette. The remaining tests cover which replies
// count as a refusal, where the picture is placed, and the bytes that a whole frame writes before
// its first chunk. The frame test reuses SplitChunks on what follows that opening, so nothing but
// graphics commands may come after it.
struct Chunk {
  std::map<std::string, std::string> keys;
  std::string payload;
};

// Turns "\x1b_Ga=T,m=1;AAAA\x1b\\" into the keys a=T and m=1 and the payload AAAA. At a piece with
// the wrong start or no terminator it records a failure and returns the chunks read so far, as the
// loop could not advance past it.
std::vector<Chunk> SplitChunks(std::string_view stream) {
  std::vector<Chunk> chunks;
  while (!stream.empty()) {
    EXPECT_TRUE(stream.starts_with("\x1b_G")) << stream.substr(0, 20);
    const size_t end = stream.find("\x1b\\");
    if (!stream.starts_with("\x1b_G") || end == std::string_view::npos) return chunks;
    const std::string_view body = stream.substr(3, end - 3);
    const size_t semicolon = body.find(';');
    Chunk chunk;
    // Without a semicolon the payload must be empty; npos + 1 would wrap to 0 and take the keys as
    // payload.
    chunk.payload =
        std::string(body.substr(semicolon == std::string_view::npos ? body.size() : semicolon + 1));
    for (std::string_view keys = body.substr(0, semicolon); !keys.empty();) {
      // The last key has no comma after it, so npos is clamped to the length; otherwise comma + 1
      // would wrap to 0 and the loop would never end.
      const size_t comma = std::min(keys.find(','), keys.size());
      const std::string_view key = keys.substr(0, comma);
      const size_t equals = key.find('=');
      chunk.keys[std::string(key.substr(0, equals))] = std::string(key.substr(equals + 1));
      // After the last key comma + 1 is one past the end, and remove_prefix must not exceed the
      // size.
      keys.remove_prefix(std::min(comma + 1, keys.size()));
    }
    chunks.push_back(chunk);
    stream.remove_prefix(end + 2);
  }
  return chunks;
}

// Stops at the first '=' and drops leftover bits, so padding may stand only at the very end of the
// joined text.
std::vector<uint8_t> FromBase64(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<uint8_t> out;
  uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const size_t value = digits.find(c);
    EXPECT_NE(value, std::string::npos) << "not base64: " << c;
    // Old bits are never masked off: they shift out of the top, and the cast to a byte below keeps
    // the low eight. For "TW", 19 << 6 | 22 is 1238 with 12 bits held; shifted right by 4 that
    // gives 77, the letter M.
    group = group << 6 | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(group >> bits));
    }
  }
  return out;
}

std::vector<uint8_t> ExpectedRgb(const PixelView& view) {
  std::vector<uint8_t> rgb;
  for (uint8_t index : view.pixels)
    rgb.insert(rgb.end(), {view.palette[index].r, view.palette[index].g, view.palette[index].b});
  return rgb;
}

struct Image {
  const char* name;
  int width, height;
  bool noisy;  // random colours compress badly: many chunks
};

class KittyChunks : public testing::TestWithParam<Image> {};

TEST_P(KittyChunks, ReassembleIntoAPngOfTheImage) {
  const Image& c = GetParam();
  // A fixed seed gives the same noise, and so the same chunks, in every run.
  std::mt19937 random(7);
  std::vector<uint8_t> pixels(static_cast<size_t>(c.width * c.height), 3);
  if (c.noisy)
    for (uint8_t& pixel : pixels) pixel = static_cast<uint8_t>(random() % 16);
  const PixelView view{c.width, c.height, pixels, picture::Palette};

  const std::vector<Chunk> chunks = SplitChunks(EncodeKitty(view, {5, 70, 25}));
  ASSERT_FALSE(chunks.empty());
  // The whole map is compared, so a surplus key fails as well as a missing one. The values 5, 70
  // and 25 come back from the placement passed to EncodeKitty.
  const std::map<std::string, std::string> first = {
      {"a", "T"},  {"f", "100"}, {"i", "5"}, {"c", "70"},
      {"r", "25"}, {"C", "1"},   {"q", "1"}, {"m", chunks.size() > 1 ? "1" : "0"}};
  EXPECT_EQ(chunks[0].keys, first);
  std::string payload;
  for (size_t i = 0; i < chunks.size(); ++i) {
    if (i > 0) {
      EXPECT_EQ(chunks[i].keys,
                (std::map<std::string, std::string>{{"m", i + 1 < chunks.size() ? "1" : "0"}}));
    }
    EXPECT_LE(chunks[i].payload.size(), 4096u);
    // Four base64 characters carry three whole bytes, so a cut at a multiple of four splits no
    // group; the last chunk is exempt.
    if (i + 1 < chunks.size()) {
      EXPECT_EQ(chunks[i].payload.size() % 4, 0u) << "chunk " << i;
    }
    payload += chunks[i].payload;
  }
  // 19200 pixels of 16 random colours hold about 9600 bytes of information, some 12800 base64
  // characters, which cannot fit in two chunks of 4096.
  if (c.noisy) {
    EXPECT_GT(chunks.size(), 2u);
  }
  const support::DecodedPng png = support::ReadPng(FromBase64(payload));
  EXPECT_EQ(png.width, c.width);
  EXPECT_EQ(png.height, c.height);
  EXPECT_TRUE(png.paletted);
  EXPECT_EQ(png.rgb, ExpectedRgb(view));
}

void PrintTo(const Image& c, std::ostream* out) { *out << c.name; }
std::string NameOf(const testing::TestParamInfo<Image>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Images, KittyChunks,
                         testing::Values(Image{"OnePixel", 1, 1, false},
                                         Image{"NoisyManyChunks", 160, 120, true},
                                         Image{"WholePicture", 640, 480, false}),
                         NameOf);

// The answers' texts, as the key decoder hands them on.
TEST(Kitty, RefusedOnlyByAnErrorAboutOurImage) {
  struct Case {
    std::string text;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"Gi=7;OK", false},
      {"Gi=7;EINVAL:Unknown format", true},
      {"Gi=7,p=3;ENOSPC:too big", true},
      {"Gi=31;OK", false},              // the start-up query, answered late
      {"Gi=31;ENOENT:no such", false},  // another image
      {"Gi=70;EINVAL", false},
      {"Gi=7", false},  // no message
      {"Hi=7;EINVAL", false},
  };
  for (const Case& c : cases) EXPECT_EQ(KittyRefused(c.text, 7), c.refused) << c.text;
}

// One pixel of 24-bit colour, checked and not kept, under the query's own number.
TEST(Kitty, TheQueryAsksAboutAnImageOfItsOwn) {
  EXPECT_EQ(KittyQuery(31), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\");
  EXPECT_NE(KittyQueryId, KittyImageId) << "its answer would be taken for our picture's";
}

// The picture is drawn at the box's own pixel size, so that the terminal does not scale it.
TEST(KittyPlacement, LargestFourByThreeCellBoxCentredAtItsExactPixelSize) {
  struct Case {
    const char* what;
    terminal::TerminalSize window;
    int cellWidth, cellHeight;
    PicturePlace place;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {.what = "kitty 11 x 23 at 80 x 25", .window = {80, 25}, .cellWidth = 11, .cellHeight = 23,
       .place = {.column = 6, .row = 1, .columns = 70, .rows = 25,
                 .pixelWidth = 770, .pixelHeight = 575}},
      {.what = "10 x 20 cells", .window = {80, 25}, .cellWidth = 10, .cellHeight = 20,
       .place = {.column = 7, .row = 1, .columns = 67, .rows = 25,
                 .pixelWidth = 670, .pixelHeight = 500}},
      {.what = "tall window", .window = {80, 60}, .cellWidth = 10, .cellHeight = 20,
       .place = {.column = 1, .row = 16, .columns = 80, .rows = 30,
                 .pixelWidth = 800, .pixelHeight = 600}},
      {.what = "2560 x 1440 at 1x", .window = {80, 25}, .cellWidth = 32, .cellHeight = 57,
       .place = {.column = 11, .row = 1, .columns = 59, .rows = 25,
                 .pixelWidth = 1888, .pixelHeight = 1425}},
      {.what = "2560 x 1440 at 2x: the same cells", .window = {80, 25}, .cellWidth = 64,
       .cellHeight = 115,
       .place = {.column = 11, .row = 1, .columns = 60, .rows = 25,
                 .pixelWidth = 3840, .pixelHeight = 2875}},
      {.what = "beyond 4096 pixels a side: the terminal scales", .window = {512, 256},
       .cellWidth = 10, .cellHeight = 20,
       .place = {.column = 1, .row = 33, .columns = 512, .rows = 192,
                 .pixelWidth = 4096, .pixelHeight = 3072}},
  };
  // clang-format on

  for (const Case& c : cases)
    EXPECT_EQ(KittyPlace(c.window, {&Kitty, c.cellWidth, c.cellHeight}), c.place) << c.what;
}

TEST(KittyFrame, ClearsPlacesAtTheCentreAndShowsThePicture) {
  const picture::Graphics graphics;
  const std::string frame = PixelFrame(graphics, {80, 25}, {&Kitty, 11, 23});
  // The order matters: the colours are set before the clear, which fills with the current
  // background, and the cursor moves last because the image is drawn where it stands. Row 1,
  // column 6 is the place computed for this window and cell size in the placement test.
  const std::string start = "\x1b[?25l" + KittyDelete(KittyImageId) + "\x1b[0;40m" +
                            std::string(terminal::seq::ClearScreen) + "\x1b[1;6H";
  // Must stop the test on a mismatch, since the chunks are read from just after this opening.
  ASSERT_EQ(frame.substr(0, start.size()), start);
  const std::vector<Chunk> chunks = SplitChunks(std::string_view(frame).substr(start.size()));
  ASSERT_FALSE(chunks.empty());
  EXPECT_EQ(chunks[0].keys.at("c"), "70");
  EXPECT_EQ(chunks[0].keys.at("r"), "25");
  EXPECT_EQ(chunks[0].keys.at("i"), std::to_string(KittyImageId));
}

}  // namespace
}  // namespace presentation
