// Code page 866: the screen's byte set, with the visible glyphs of the bytes below 32.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// The Unicode character that shows the byte on screen (0x10 ►, 0xfe ■, 0x00 blank).
char32_t GlyphOf(uint8_t byte);

// The byte whose glyph is this character, if code page 866 has one.
std::optional<uint8_t> Cp866Of(char32_t character);

// UTF-8 text as screen bytes; a character the code page lacks becomes '?'.
std::string ToCp866(std::string_view utf8);

// The screen byte of the first character of non-empty UTF-8 text, and the bytes it takes: '?'
// for a character the code page lacks or a malformed byte (one byte); a character cut off at
// the end takes the rest.
struct Cp866Char {
  uint8_t byte = 0;
  size_t length = 0;
};
Cp866Char FirstCp866(std::string_view utf8);

// Screen bytes back as UTF-8, glyph by glyph.
std::string ToUtf8(std::string_view cp866);

// One character as UTF-8.
void AppendUtf8(std::string& out, char32_t character);

// The first UTF-8 character of `text`. `length` is the bytes it takes; a malformed byte is
// one byte long; a character cut off at the end of `text` is Incomplete.
struct Utf8Char {
  enum class Status { Ok, Incomplete, Malformed };
  Status status = Status::Ok;
  char32_t character = 0;
  size_t length = 0;
};
Utf8Char DecodeUtf8(std::string_view text);

}  // namespace console
