// Code page 866 as the screen shows it: the PC glyphs of the control bytes, ASCII, the Cyrillic
// letters, the line-drawing characters; and UTF-8, both ways.
#include "console/cp866.h"

#include <array>

namespace console {
namespace {

// The glyph of every byte. 0x00 shows as a blank; the other control bytes show their PC glyphs.
constexpr std::array<char32_t, 256> Glyphs = [] {
  std::array<char32_t, 256> table{};
  constexpr char32_t Low[32] = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
      0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0f
      0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
      0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1f
  };
  constexpr char32_t Lines[48] = {
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // b0-b7
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // b8-bf
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // c0-c7
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // c8-cf
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // d0-d7
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // d8-df
  };
  constexpr char32_t High[16] = {
      0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // f0-f7
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // f8-ff
  };
  for (int i = 0; i < 32; ++i) table[i] = Low[i];
  for (int i = 32; i < 127; ++i) table[i] = static_cast<char32_t>(i);
  table[0x7f] = 0x2302;                                                              // ⌂
  for (int i = 0; i < 48; ++i) table[0x80 + i] = static_cast<char32_t>(0x0410 + i);  // А..Я а..п
  for (int i = 0; i < 48; ++i) table[0xb0 + i] = Lines[i];
  for (int i = 0; i < 16; ++i) table[0xe0 + i] = static_cast<char32_t>(0x0440 + i);  // р..я
  for (int i = 0; i < 16; ++i) table[0xf0 + i] = High[i];
  return table;
}();

// Every glyph above ASCII lies below this character.
constexpr char32_t GlyphsEnd = 0x2670;

// The byte of every character below GlyphsEnd that is a glyph, 0 for none (byte 0 shows as a
// blank, whose character is ASCII): one look-up converts a character.
constexpr std::array<uint8_t, GlyphsEnd> Bytes = [] {
  std::array<uint8_t, GlyphsEnd> table{};
  for (int byte = 255; byte > 0; --byte)
    if (Glyphs[byte] >= 0x80) table.at(Glyphs[byte]) = static_cast<uint8_t>(byte);
  return table;
}();

constexpr bool IsContinuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

}  // namespace

char32_t GlyphOf(uint8_t byte) { return Glyphs[byte]; }

std::optional<uint8_t> Cp866Of(char32_t character) {
  // ASCII, control characters included, is its own byte: "\r\n" in text stays a line end.
  if (character < 0x80) return static_cast<uint8_t>(character);
  if (character >= GlyphsEnd || Bytes[character] == 0) return std::nullopt;
  return Bytes[character];
}

void AppendUtf8(std::string& out, char32_t character) {
  auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xc0 | (character >> 6));
    put(0x80 | (character & 0x3f));
  } else if (character < 0x10000) {
    put(0xe0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3f));
    put(0x80 | (character & 0x3f));
  } else {
    put(0xf0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3f));
    put(0x80 | ((character >> 6) & 0x3f));
    put(0x80 | (character & 0x3f));
  }
}

Utf8Char DecodeUtf8(std::string_view text) {
  using Status = Utf8Char::Status;
  const Utf8Char malformed{Status::Malformed, 0, 1};
  if (text.empty()) return {Status::Incomplete, 0, 0};
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {Status::Ok, lead, 1};
  size_t length = 0;
  char32_t character = 0;
  char32_t least = 0;  // the smallest character of this length: anything below is overlong
  if ((lead & 0xe0) == 0xc0) {
    length = 2, character = lead & 0x1fu, least = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, character = lead & 0x0fu, least = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, character = lead & 0x07u, least = 0x10000;
  } else {
    return malformed;
  }
  for (size_t i = 1; i < length; ++i) {
    if (i == text.size()) return {Status::Incomplete, 0, 0};
    const auto next = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(next)) return malformed;
    character = (character << 6) | (next & 0x3fu);
  }
  if (character < least || character > 0x10ffff || (character >= 0xd800 && character <= 0xdfff)) {
    return malformed;
  }
  return {Status::Ok, character, length};
}

Cp866Char FirstCp866(std::string_view utf8) {
  const Utf8Char next = DecodeUtf8(utf8);
  const std::optional<uint8_t> byte =
      next.status == Utf8Char::Status::Ok ? Cp866Of(next.character) : std::nullopt;
  // A character cut off at the end is one '?' for all its bytes.
  return {byte.value_or('?'), next.length == 0 ? utf8.size() : next.length};
}

std::string ToCp866(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Cp866Char next = FirstCp866(utf8);
    out.push_back(static_cast<char>(next.byte));
    utf8.remove_prefix(next.length);
  }
  return out;
}

std::string ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (char byte : cp866) AppendUtf8(out, GlyphOf(static_cast<uint8_t>(byte)));
  return out;
}

}  // namespace console
