// The terminal's character set, asked of iconv once: the bytes of every glyph of the screen, as a
// whole character (one byte or several); for an 8-bit set, the character of every byte typed.
#include "terminal/charset.h"

#include <langinfo.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "console/cp866.h"

namespace terminal {

using namespace console;  // the text screen: its cells, keys and colours
namespace {

using Characters = std::array<char32_t, 256>;  // the character of each byte, 0 where none

const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

// The characters of single bytes (an 8-bit set's, the single-byte part of another).
Characters CharactersOf(const std::string& codeset) {
  Characters characters{};
  iconv_t decoder = iconv_open("UTF-32LE", codeset.c_str());
  if (decoder == NoConverter) return characters;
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

// The bytes of `glyph` in the set of `encoder`, a whole character; nullopt where the set lacks it
// or would write a control byte.
std::optional<std::string> Encoded(iconv_t encoder, char32_t glyph) {
  char in[4] = {static_cast<char>(glyph & 0xff), static_cast<char>(glyph >> 8 & 0xff),
                static_cast<char>(glyph >> 16 & 0xff), static_cast<char>(glyph >> 24)};
  char out[16];
  char* inAt = in;
  char* outAt = out;
  size_t inLeft = sizeof in, outLeft = sizeof out;
  iconv(encoder, nullptr, nullptr, nullptr, nullptr);
  if (iconv(encoder, &inAt, &inLeft, &outAt, &outLeft) != 0) return std::nullopt;
  std::string bytes(out, sizeof out - outLeft);
  const auto control = [](char byte) { return static_cast<uint8_t>(byte) < 0x20 || byte == 0x7f; };
  if (bytes.empty() || std::any_of(bytes.begin(), bytes.end(), control)) return std::nullopt;
  return bytes;
}

// A Latin or Cyrillic letter: what a keyboard types.
bool IsLetter(char32_t character) {
  const bool latin =
      character >= 0xc0 && character < 0x250 && character != 0xd7 && character != 0xf7;
  return latin || (character >= 0x400 && character < 0x530);
}

// A set other than UTF-8; nullopt when iconv does not know it.
std::optional<Charset> OtherSet(const std::string& codeset) {
  iconv_t encoder = iconv_open(codeset.c_str(), "UTF-32LE");
  if (encoder == NoConverter) return std::nullopt;
  const Characters characters = CharactersOf(codeset);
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
    set.glyphBytes[cell] = Encoded(encoder, glyph).value_or(std::string(1, NearestAscii(glyph)));
    if (set.glyphBytes[cell].size() > 1) set.multiByteCodeset = codeset;
  }
  iconv_close(encoder);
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
  // cannot encode is written as '?'.
  const auto shown = [&set](int cell) { return set.glyphBytes[cell] != "?"; };
  for (int cell = 0x80; cell <= 0xf1; ++cell)
    if ((cell < 0xb0 || cell >= 0xe0) && !shown(cell)) return false;
  return true;
}

Charset CharsetNamed(std::string_view codeset) {
  if (NamesUtf8OrAscii(codeset)) return Utf8Charset();
  return OtherSet(std::string(codeset)).value_or(Utf8Charset());
}

const Charset& KeyCharset(const Charset& set) {
  return set.multiByteCodeset.empty() ? set : Utf8Charset();
}

TypedText::TypedText(const Charset& set)
    : converter_(set.multiByteCodeset.empty() ? NoConverter
                                              : iconv_open("UTF-8", set.multiByteCodeset.c_str())) {
}

TypedText::~TypedText() {
  if (converter_ != NoConverter) iconv_close(converter_);
}

// A byte that is no character of the set is dropped; a character begun at the end is kept for
// the next bytes.
std::string TypedText::Convert(std::string_view bytes) {
  if (converter_ == NoConverter) return std::string(bytes);
  std::string in = pending_ + std::string(bytes);
  std::string out(in.size() * 4, '\0');
  char* inAt = in.data();
  char* outAt = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  while (inLeft > 0 && iconv(converter_, &inAt, &inLeft, &outAt, &outLeft) == size_t(-1)) {
    if (errno != EILSEQ) break;  // EINVAL: a character begun
    ++inAt;
    --inLeft;
  }
  pending_.assign(inAt, inLeft);
  out.resize(out.size() - outLeft);
  return out;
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
