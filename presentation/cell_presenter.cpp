#include "presentation/cell_presenter.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "console/cp866.h"
#include "terminal/charset.h"
#include "terminal/painter.h"
#include "terminal/sequences.h"

namespace presentation {

namespace {

// A glyph in the terminal's set: as the text screen's glyphs are where code page 866 has it,
// else its nearest ASCII character where the set is not UTF-8.
void AppendGlyph(std::string& out, char32_t glyph, const terminal::Charset& charset) {
  const std::optional<uint8_t> byte = console::Cp866Of(glyph);
  if (byte) {
    out += charset.glyphBytes[*byte];
  } else if (charset.utf8) {
    console::AppendUtf8(out, glyph);
  } else {
    out += terminal::NearestAscii(glyph);
  }
}

}  // namespace

std::string CellFrame(const CellPicture& picture, const terminal::Charset& charset,
                      console::ColourMode colours) {
  std::string frame(terminal::seq::HideCursor);
  // A braille glyph takes three bytes in UTF-8, so four a cell leave some room for colour changes:
  // 80 x 25 cells reserve 9024 bytes.
  frame.reserve(static_cast<size_t>(picture.columns * picture.rows) * 4 + 1024);
  // No cell has colour -1, so the first one sets both colours; later cells, across row ends too,
  // send them only on a change.
  int foreground = -1, background = -1;
  for (int row = 1; row <= picture.rows; ++row) {
    terminal::AppendCup(frame, 1, row);
    for (int column = 1; column <= picture.columns; ++column) {
      const PictureCell& cell = picture.At(column, row);
      if (cell.foreground != foreground || cell.background != background) {
        foreground = cell.foreground, background = cell.background;
        terminal::AppendSgr(frame, foreground, background, colours);
      }
      AppendGlyph(frame, cell.glyph, charset);
    }
  }
  return frame;
}

CellGlyphs GlyphsFor(bool utf8, const char* term) {
  // The null test comes first, as a string_view must not be made from a null pointer.
  const bool linuxConsole = term != nullptr && std::string_view(term).starts_with("linux");
  return utf8 && !linuxConsole ? CellGlyphs::Braille : CellGlyphs::Blocks;
}

bool CellPresenter::Draw() {
  return picture::UnlessOutOfMemory([this] {
    const terminal::TerminalSize size = terminal_.Size();
    const bool utf8 = terminal_.Utf8();
    const CellPicture picture = RenderCells(*shown_, size.columns, size.rows,
                                            GlyphsFor(utf8, std::getenv("TERM")), cellAspect_);
    const terminal::Charset& charset = utf8 ? terminal::Utf8Charset() : terminal::LocaleCharset();
    return terminal_.Write(CellFrame(picture, charset, terminal_.Colours()));
  });
}

// A window too small for the text screen shows its message until it grows.
bool CellPresenter::Show(const picture::Graphics& graphics) {
  shown_ = &graphics;
  if (terminal_.ShowOverlay([this] { return Draw(); })) return true;
  shown_ = nullptr;
  return false;
}

void CellPresenter::Close() {
  terminal_.HideOverlay();
  shown_ = nullptr;
  terminal_.Write(std::string(terminal::seq::ResetColours) +
                  std::string(terminal::seq::ClearScreen));
}

}  // namespace presentation
