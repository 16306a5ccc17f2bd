/*
 * Checks the conversions between code page 866 bytes, Unicode characters and UTF-8 text. Single
 * bytes are tried first, against known glyphs and then for a round trip over the table; whole
 * strings follow, and last the UTF-8 encoder and decoder by themselves.
 */
#include "console/cp866.h"

#include <gtest/gtest.h>

#include <set>

namespace console {
namespace {

TEST(Cp866, GlyphsOfControlBytesLettersAndLines) {
  const struct {
    uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '}, {0x01, U'☺'},      {0x07, U'•'}, {0x0a, U'◙'}, {0x10, U'►'}, {0x1b, U'←'},
      {0x1e, U'▲'}, {0x1f, U'▼'},      {0x20, U' '}, {0x41, U'A'}, {0x7e, U'~'}, {0x7f, U'⌂'},
      {0x80, U'А'}, {0x9f, U'Я'},      {0xa0, U'а'}, {0xaf, U'п'}, {0xb0, U'░'}, {0xb3, U'│'},
      {0xba, U'║'}, {0xc4, U'─'},      {0xc9, U'╔'}, {0xcd, U'═'}, {0xda, U'┌'}, {0xdb, U'█'},
      {0xdf, U'▀'}, {0xe0, U'р'},      {0xef, U'я'}, {0xf0, U'Ё'}, {0xf1, U'ё'}, {0xfc, U'№'},
      {0xfe, U'■'}, {0xff, U'\u00a0'},
  };
  // The byte is widened to int so that a failure prints its number, not a raw character.
  for (const auto& c : cases) EXPECT_EQ(GlyphOf(c.byte), c.glyph) << "byte " << int{c.byte};
}

TEST(Cp866, EveryByteHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> seen;
  // Starts at 1 because byte 0 shows the same blank as 0x20 and would count as a duplicate.
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t glyph = GlyphOf(static_cast<uint8_t>(byte));
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph of byte " << byte << " used twice";
    EXPECT_EQ(Cp866Of(glyph), byte);
  }
}

TEST(Cp866, TextBothWays) {
  const std::string text = "║Введите количество вершин в ор.графе : Ёё№ ►■";
  const std::string bytes = ToCp866(text);
  // One byte for each character, though the UTF-8 text is longer.
  EXPECT_EQ(bytes.size(), 46u);
  EXPECT_EQ(ToUtf8(bytes), text);
  EXPECT_EQ(ToCp866("\r\n\a"), "\r\n\a");  // control characters stay bytes that act
  EXPECT_EQ(ToCp866("é😀x"), "??x");
  // A stray 0xff and a lead byte with nothing after it each become one question mark.
  EXPECT_EQ(ToCp866("a\xff"
                    "b\xd0"),
            "a?b?");
}

TEST(Cp866, Utf8EncodeAndDecode) {
  using Status = Utf8Char::Status;
  // One character for each UTF-8 length, from one byte to four.
  for (char32_t c : {U'A', U'д', U'═', U'😀'}) {
    std::string bytes;
    AppendUtf8(bytes, c);
    const Utf8Char decoded = DecodeUtf8(bytes);
    EXPECT_EQ(decoded.status, Status::Ok);
    EXPECT_EQ(decoded.character, c);
    EXPECT_EQ(decoded.length, bytes.size());
  }
  std::string bytes;
  AppendUtf8(bytes, U'═');
  EXPECT_EQ(bytes, "═");
  // In order: a lone continuation byte, an overlong form, a surrogate, a five-byte form, a lead
  // byte before a plain letter, and a value above U+10FFFF. Length 1 lets the caller step over
  // just the bad byte, so the x after 0xd0 survives.
  for (std::string_view bad :
       {"\x80", "\xc0\xaf", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80", "\xd0x", "\xf4\x90\x80\x80"}) {
    const Utf8Char decoded = DecodeUtf8(bad);
    EXPECT_EQ(decoded.status, Status::Malformed) << testing::PrintToString(bad);
    EXPECT_EQ(decoded.length, 1u);
  }
  EXPECT_EQ(DecodeUtf8("\xe2\x95").status, Status::Incomplete);
}

}  // namespace
}  // namespace console
