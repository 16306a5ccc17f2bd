// The terminal's character set, as the locale names it: UTF-8, an 8-bit set such as KOI8-R or
// CP866, or a multi-byte one such as GB18030 or EUC-JP. Screen glyphs are written in it and typed
// characters are read from it; a glyph the set lacks is written as its nearest ASCII character.
#pragma once
#include <iconv.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace terminal {

struct Charset {
  bool utf8 = true;
  // An 8-bit set without letters at 0x80..0x9f: typed there, those bytes are read as the C1
  // controls (0x9b CSI, 0x9c ST, ...) a terminal may send instead of ESC and a letter (KOI8-R's
  // lines of boxes there are written, never typed). In code page 866 they are the capital
  // letters, and stay letters.
  bool c1Controls = false;
  // A byte 0x80..0xff typed in an 8-bit set as the code page 866 key it is; 0 for none.
  std::array<uint8_t, 128> keyOfByte{};
  // Every code page 866 byte of the screen as the terminal's bytes.
  std::array<std::string, 256> glyphBytes{};
  // A set with characters of several bytes (GB18030, EUC-JP ...): its name. Typed text is then
  // converted to UTF-8 before the key decoder reads it.
  std::string multiByteCodeset;
};

// The set named by a codeset as nl_langinfo(CODESET) gives it, read through iconv. UTF-8, and
// ASCII (the C locale, which every terminal today takes as UTF-8), give the UTF-8 set; a name
// iconv does not know as well.
Charset CharsetNamed(std::string_view codeset);

// The set of the locale in force (setlocale has run), worked out once.
const Charset& LocaleCharset();

const Charset& Utf8Charset();

// The set the key decoder reads typed text in: the set's own, or UTF-8 for a multi-byte set (see
// TypedText).
const Charset& KeyCharset(const Charset& set);

// Typed bytes as the key decoder takes them: a multi-byte set's converted to UTF-8, a character
// split between two reads completed by the second; any other set's as they are.
class TypedText {
 public:
  explicit TypedText(const Charset& set);
  ~TypedText();
  TypedText(const TypedText&) = delete;
  TypedText& operator=(const TypedText&) = delete;
  std::string Convert(std::string_view bytes);

 private:
  iconv_t converter_;
  std::string pending_;  // a character begun, not yet whole
};

// The set holds every Russian letter (UTF-8 holds all): the program's text can be shown in it.
bool HasCyrillic(const Charset& set);

// The ASCII character that stands for a glyph in a set that lacks it: lines of boxes as - = | +,
// arrows and triangles as < > ^ v, blocks and shades as #; '?' for the rest.
char NearestAscii(char32_t glyph);

}  // namespace terminal
