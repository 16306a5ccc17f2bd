// The terminal's character set: for an 8-bit set, the character of every byte is asked of iconv
// once, and the screen's code page 866 glyphs are matched against them.
#include "terminal/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <strings.h>

#include <optional>

#include "console/cp866.h"

namespace terminal {

using namespace console;  // the text screen: its cells, keys and colours
namespace {

using Characters = std::array<char32_t, 256>;  // the character of each byte, 0 where none

// The 8-bit set's characters; nullopt when iconv does not know the name.
std::optional<Characters> CharactersOf(const std::string& codeset) {
  iconv_t decoder = iconv_open("UTF-32LE", codeset.c_str());
  if (decoder == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  Characters characters{};
  for (int byte = 0; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    unsigned char out[8] = {};
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    if (iconv(decoder, &inAt, &inLeft, &outAt, &outLeft) == 1 || outLeft != sizeof out - 4)
      continue;
    characters[byte] = out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
  }
  iconv_close(decoder);
  return characters;
}

// A Latin or Cyrillic letter: what a keyboard types.
bool IsLetter(char32_t character) {
  const bool latin =
      character >= 0xc0 && character < 0x250 && character != 0xd7 && character != 0xf7;
  return latin || (character >= 0x400 && character < 0x530);
}

Charset EightBit(const Characters& characters) {
  Charset set;
  set.utf8 = false;
  set.c1Controls = true;
  for (int byte = 0x80; byte < 0xa0; ++byte)
    if (IsLetter(characters[byte])) set.c1Controls = false;
  for (int byte = 0x80; byte < 0x100; ++byte) {
    const char32_t character = characters[byte];
    const std::optional<uint8_t> key = character >= 0xa0 ? Cp866Of(character) : std::nullopt;
    set.keyOfByte[byte - 0x80] = key && *key >= 0x80 ? *key : 0;
  }
  for (int cell = 0; cell < 256; ++cell) {
    const char32_t glyph = GlyphOf(static_cast<uint8_t>(cell));
    char byte = NearestAscii(glyph);
    for (int candidate = 0x80; candidate < 0x100 && glyph >= 0xa0; ++candidate)
      if (characters[candidate] == glyph) byte = static_cast<char>(candidate);
    set.glyphBytes[cell] = std::string(1, byte);
  }
  return set;
}

bool NamesUtf8OrAscii(std::string_view codeset) {
  for (const char* name : {"UTF-8", "utf8", "ANSI_X3.4-1968", "ASCII", "US-ASCII", ""})
    if (codeset.size() == std::string_view(name).size() &&
        strncasecmp(codeset.data(), name, codeset.size()) == 0)
      return true;
  return false;
}

}  // namespace

const Charset& Utf8Charset() {
  static const Charset set = [] {
    Charset utf8;
    for (int cell = 0; cell < 256; ++cell)
      AppendUtf8(utf8.glyphBytes[cell], GlyphOf(static_cast<uint8_t>(cell)));
    return utf8;
  }();
  return set;
}

bool HasCyrillic(const Charset& set) {
  // Code page 866 holds А..п at 0x80..0xaf, р..я at 0xe0..0xef, then Ё and ё; a letter the set
  // lacks is written as '?'.
  const auto shown = [&set](int cell) { return set.glyphBytes[cell] != "?"; };
  for (int cell = 0x80; cell <= 0xf1; ++cell)
    if ((cell < 0xb0 || cell >= 0xe0) && !shown(cell)) return false;
  return true;
}

Charset CharsetNamed(std::string_view codeset) {
  if (NamesUtf8OrAscii(codeset)) return Utf8Charset();
  const std::optional<Characters> characters = CharactersOf(std::string(codeset));
  return characters ? EightBit(*characters) : Utf8Charset();
}

const Charset& LocaleCharset() {
  static const Charset set = CharsetNamed(nl_langinfo(CODESET));
  return set;
}

char NearestAscii(char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7f) return static_cast<char>(glyph);
  switch (glyph) {
    case U'─':
    case U'━':
    case U'╌':
    case U'╍':
    case U'↔':
    case U'▬': return '-';
    case U'═': return '=';
    case U'│':
    case U'┃':
    case U'║':
    case U'╎':
    case U'╏':
    case U'↕':
    case U'↨': return '|';
    case U'►':
    case U'→': return '>';
    case U'◄':
    case U'←': return '<';
    case U'▲':
    case U'↑': return '^';
    case U'▼':
    case U'↓': return 'v';
    case U'■':
    case U'░':
    case U'▒':
    case U'▓':
    case U'█':
    case U'▄':
    case U'▌':
    case U'▐':
    case U'▀': return '#';
    case U'•':
    case U'∙':
    case U'·': return '.';
    case U'°':
    case U'○':
    case U'◘':
    case U'◙': return 'o';
    case U'\u00a0': return ' ';
    default: break;
  }
  return glyph >= U'─' && glyph <= U'╿' ? '+' : '?';  // the corners and crossings of boxes
}

}  // namespace terminal
