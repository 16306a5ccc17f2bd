/*
 * Converts screen cells to UTF-8 rows and colour sets, and edits UTF-8 text by character instead
 * of by byte. Rows pass from RowText through RowTexts, which trims them, to ScreenText. The
 * editing functions split text with Characters, change the list and join it again, so a column
 * number stays right even where a character takes several bytes.
 */
#include "support/screen_text.h"

#include <algorithm>

#include "console/cp866.h"

namespace support {

std::string RowText(const console::Screen& screen, int row, int x1, int x2) {
  std::string text;
  for (int column = x1; column <= x2; ++column) {
    console::AppendUtf8(text, console::GlyphOf(screen.At(column, row).glyph));
  }
  return text;
}

std::vector<std::string> RowTexts(const console::Screen& screen, int first, int last, int x1,
                                  int x2) {
  std::vector<std::string> rows;
  for (int row = first; row <= last; ++row) {
    std::string text = RowText(screen, row, x1, x2);
    // On a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(std::move(text));
  }
  return rows;
}

namespace {

// UTF-8 text split into its characters.
std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> characters;
  for (char byte : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a new character. The
    // text must not begin with a continuation byte, since there would be no character to add it
    // to.
    if ((static_cast<unsigned char>(byte) & 0xc0) != 0x80) characters.emplace_back();
    characters.back() += byte;
  }
  return characters;
}

std::string Joined(const std::vector<std::string>& characters) {
  std::string joined;
  for (const std::string& character : characters) joined += character;
  return joined;
}

}  // namespace

std::string Overwritten(std::string_view row, int column, std::string_view text) {
  std::vector<std::string> characters = Characters(row);
  const std::vector<std::string> written = Characters(text);
  const size_t at = static_cast<size_t>(column - 1);
  // Widens a short row with blanks: two characters written at column 5 of a three-character row
  // give at = 4 and a size of 6, with a blank in column 4. A longer row keeps its tail.
  characters.resize(std::max(characters.size(), at + written.size()), " ");
  std::copy(written.begin(), written.end(), characters.begin() + static_cast<std::ptrdiff_t>(at));
  return Joined(characters);
}

std::string FirstCharacters(std::string_view utf8, int count) {
  std::vector<std::string> characters = Characters(utf8);
  characters.resize(std::min(characters.size(), static_cast<size_t>(count)));
  return Joined(characters);
}

int CharacterCount(std::string_view utf8) { return static_cast<int>(Characters(utf8).size()); }

std::string ScreenText(const console::Screen& screen) {
  std::string text;
  for (const std::string& row : RowTexts(screen, 1, console::Rows)) text += row + "\n";
  return text;
}

std::ostream& operator<<(std::ostream& out, const Colours& colours) {
  return out << colours.foreground << " on " << colours.background;
}

std::set<Colours> ColoursIn(const console::Screen& screen, int x1, int y1, int x2, int y2) {
  std::set<Colours> found;
  for (int row = y1; row <= y2; ++row) {
    for (int column = x1; column <= x2; ++column) {
      const console::Cell& cell = screen.At(column, row);
      // The set keeps one entry for each distinct pair, so a rectangle in a single colour pair
      // gives exactly one element.
      found.insert(Colours{cell.foreground, cell.background});
    }
  }
  return found;
}

}  // namespace support
