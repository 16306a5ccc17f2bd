// The screen's glyphs in the terminal's character set, which sets read C1 controls, and typed text
// of a multi-byte set as the key decoder takes it.
#include "terminal/charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    {.codeset = "ISO-8859-1", .cell = 0xc9, .bytes = "+"},              // ╔
    {.codeset = "ISO-8859-1", .cell = 0xdb, .bytes = "#"},              // █
    {.codeset = "ISO-8859-1", .cell = 0xf8, .bytes = "\xb0"},           // ° is in Latin-1
    {.codeset = "ISO-8859-1", .cell = 0x07, .bytes = "."},              // •
    {.codeset = "GB18030", .cell = 0x84, .bytes = "\xa7\xa5"},          // Д
    {.codeset = "GB18030", .cell = 0xf1, .bytes = "\xa7\xd7"},          // ё
    {.codeset = "GB18030", .cell = 0xcd, .bytes = "\xa8T"},             // ═
    {.codeset = "GB18030", .cell = 0x10, .bytes = "\x81\x37\x9c\x38"},  // ►, in four bytes
    {.codeset = "GB18030", .cell = 'A', .bytes = "A"},
    {.codeset = "EUC-JP", .cell = 0x84, .bytes = "\xa7\xa5"},  // Д
    {.codeset = "EUC-JP", .cell = 0xda, .bytes = "\xa8\xa3"},  // ┌
    {.codeset = "EUC-JP", .cell = 0xcd, .bytes = "="},         // ═ is not in EUC-JP
};

TEST(Charset, GlyphsInTheSetOrTheirNearestAscii) {
  for (const GlyphCase& c : GlyphCases)
    EXPECT_EQ(CharsetNamed(c.codeset).glyphBytes[c.cell], c.bytes)
        << c.codeset << " cell 0x" << std::hex << int{c.cell};
}

TEST(Charset, NoCellIsWrittenAsAControlByte) {
  for (const char* codeset :
       {"KOI8-R", "IBM866", "ISO-8859-1", "ISO-8859-5", "UTF-8", "GB18030", "EUC-JP"}) {
    const Charset set = CharsetNamed(codeset);
    for (int cell = 0; cell < 256; ++cell) {
      ASSERT_FALSE(set.glyphBytes[cell].empty());
      for (char byte : set.glyphBytes[cell]) {
        const auto value = static_cast<uint8_t>(byte);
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

// A set of characters in several bytes holds the Russian letters only as whole characters; what
// is typed in it reaches the key decoder as UTF-8.
TEST(Charset, MultiByteSetsHoldCyrillicAndAreReadAsUtf8) {
  for (const char* codeset : {"GB18030", "EUC-JP"}) {
    const Charset set = CharsetNamed(codeset);
    EXPECT_FALSE(set.utf8) << codeset;
    EXPECT_TRUE(HasCyrillic(set)) << codeset;
    EXPECT_TRUE(KeyCharset(set).utf8) << codeset;
  }
  for (const char* codeset : {"KOI8-R", "UTF-8"}) {
    const Charset set = CharsetNamed(codeset);
    EXPECT_EQ(&KeyCharset(set), &set) << codeset << " is read as it is";
  }
}

struct TypedCase {
  const char* name;
  const char* codeset;
  std::vector<std::string> reads;  // what each read brings
  std::string utf8;                // all of it as the key decoder takes it
};

class Typed : public testing::TestWithParam<TypedCase> {};

TEST_P(Typed, TextReachesTheDecoderAsItReadsIt) {
  const TypedCase& c = GetParam();
  const Charset set = CharsetNamed(c.codeset);
  TypedText typed(set);
  std::string taken;
  for (const std::string& read : c.reads) taken += typed.Convert(read);
  EXPECT_EQ(taken, c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Charset, Typed,
    testing::Values(
        TypedCase{"Gb18030", "GB18030", {"\xa7\xd5\xa7\xe0\xa7\xde"}, "дом"},
        TypedCase{"Gb18030SplitBetweenReads", "GB18030", {"\xa7\xd5\xa7", "\xe0\xa7\xde"}, "дом"},
        TypedCase{"Gb18030Sequences",
                  "GB18030",
                  {"\x1b[A\x1b_Gi=31;OK\x1b\\"},
                  "\x1b[A\x1b_Gi=31;OK\x1b\\"},
        TypedCase{"Gb18030NoCharacterDropped", "GB18030", {"\xff", "a"}, "a"},
        TypedCase{"EucJp", "EUC-JP", {"\xa7\xd5", "x"}, "дx"},
        TypedCase{"Koi8AsItIs", "KOI8-R", {"\xc4\xcf"}, "\xc4\xcf"},
        TypedCase{"Utf8AsItIs", "UTF-8", {"\xd0", "\x94"}, "Д"}),
    [](const testing::TestParamInfo<TypedCase>& param) { return param.param.name; });

}  // namespace
}  // namespace terminal
