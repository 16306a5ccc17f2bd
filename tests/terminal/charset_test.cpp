// The screen's glyphs in the terminal's character set, and which sets read C1 controls.
#include "terminal/charset.h"

#include <gtest/gtest.h>

namespace terminal {

namespace {

// The tests look up a character set by name with CharsetNamed and check what the result holds.
// GlyphCase rows pin exact output for chosen cells, a sweep over the 256 cells of five sets checks
// that no glyph is empty or holds an ASCII control byte, and a last table pins how each name is
// classified. Each case does its own lookup, so the tests share no state and can run in any order.
struct GlyphCase {
  const char* codeset;
  uint8_t cell;  // a code page 866 byte of the screen
  std::string bytes;
};

// The same cell recurs under several sets to show the fallback: 0xcd is expected as \xa0 in
// KOI8-R, as itself in IBM866 and as "=" in ISO-8859-1, which has no double line.
const GlyphCase GlyphCases[] = {
    {.codeset = "UTF-8", .cell = 0x84, .bytes = "Д"},
    {.codeset = "UTF-8", .cell = 0x10, .bytes = "►"},
    {.codeset = "KOI8-R", .cell = 0x84, .bytes = "\xe4"},  // Д
    {.codeset = "KOI8-R", .cell = 0xef, .bytes = "\xd1"},  // я
    {.codeset = "KOI8-R", .cell = 0xcd, .bytes = "\xa0"},  // ═
    {.codeset = "KOI8-R", .cell = 0xda, .bytes = "\x82"},  // ┌
    {.codeset = "KOI8-R", .cell = 0xfe, .bytes = "\x94"},  // ■
    {.codeset = "KOI8-R", .cell = 0x10, .bytes = ">"},     // ► is not in KOI8-R
    {.codeset = "KOI8-R", .cell = 'A', .bytes = "A"},
    {.codeset = "IBM866", .cell = 0x84, .bytes = "\x84"},
    {.codeset = "IBM866", .cell = 0xcd, .bytes = "\xcd"},
    {.codeset = "IBM866", .cell = 0x10, .bytes = ">"},  // iconv's CP866 has controls below 32
    {.codeset = "IBM866", .cell = 0x1e, .bytes = "^"},  // ▲
    {.codeset = "ISO-8859-1", .cell = 0x84, .bytes = "?"},
    {.codeset = "ISO-8859-1", .cell = 0xcd, .bytes = "="},
    {.codeset = "ISO-8859-1", .cell = 0xc4, .bytes = "-"},
    {.codeset = "ISO-8859-1", .cell = 0xba, .bytes = "|"},
    {.codeset = "ISO-8859-1", .cell = 0xc9, .bytes = "+"},     // ╔
    {.codeset = "ISO-8859-1", .cell = 0xdb, .bytes = "#"},     // █
    {.codeset = "ISO-8859-1", .cell = 0xf8, .bytes = "\xb0"},  // ° is in Latin-1
    {.codeset = "ISO-8859-1", .cell = 0x07, .bytes = "."},     // •
};

TEST(Charset, GlyphsInTheSetOrTheirNearestAscii) {
  for (const GlyphCase& c : GlyphCases)
    EXPECT_EQ(CharsetNamed(c.codeset).glyphBytes[c.cell], c.bytes)
        << c.codeset << " cell 0x" << std::hex << int{c.cell};
}

TEST(Charset, NoCellIsWrittenAsAControlByte) {
  for (const char* codeset : {"KOI8-R", "IBM866", "ISO-8859-1", "ISO-8859-5", "UTF-8"}) {
    const Charset set = CharsetNamed(codeset);
    for (int cell = 0; cell < 256; ++cell) {
      // An empty glyph would pass the byte loop below unchecked, so it ends the test here.
      ASSERT_FALSE(set.glyphBytes[cell].empty());
      for (char byte : set.glyphBytes[cell]) {
        // Where char is signed, \xe4 would be -28 and fail the comparison with 0x20; as uint8_t it
        // is 228.
        const auto value = static_cast<uint8_t>(byte);
        // Bytes 0x80 to 0x9f are let through, since glyphs lie there: KOI8-R writes ┌ as \x82.
        EXPECT_TRUE(value >= 0x20 && value != 0x7f) << codeset << " cell " << cell;
      }
    }
  }
}

// An unknown name is expected to give UTF-8, not an error. c1Controls doesn't simply mean "not
// UTF-8": CP1251 and IBM866 have both flags false.
TEST(Charset, WhichSetsAreWhich) {
  const struct {
    const char* codeset;
    bool utf8, c1Controls, cyrillic;
  } sets[] = {{"UTF-8", true, false, true},
              {"utf8", true, false, true},
              {"ANSI_X3.4-1968", true, false, true},  // the C locale: taken as UTF-8
              {"no such set", true, false, true},
              {"KOI8-R", false, true, true},
              {"ISO-8859-5", false, true, true},
              {"CP1251", false, false, true},  // 0x80.. hold letters (Ђ, Ѓ, ...)
              {"IBM866", false, false, true},  // its 0x80.. are letters
              {"ISO-8859-1", false, true, false},
              {"ISO-8859-15", false, true, false}};
  for (const auto& set : sets) {
    const Charset charset = CharsetNamed(set.codeset);
    EXPECT_EQ(charset.utf8, set.utf8) << set.codeset;
    EXPECT_EQ(charset.c1Controls, set.c1Controls) << set.codeset;
    EXPECT_EQ(HasCyrillic(charset), set.cyrillic) << set.codeset;
  }
}

}  // namespace
}  // namespace terminal
