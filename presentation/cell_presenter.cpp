#include "presentation/cell_presenter.h"

#include <cstdlib>
#include <string_view>

#include "console/cp866.h"
#include "console/painter.h"
#include "console/sequences.h"

namespace presentation {

std::string CellFrame(const CellPicture& picture, bool utf8, console::ColourMode colours) {
  std::string frame(console::seq::HideCursor);
  frame.reserve(static_cast<size_t>(picture.columns * picture.rows) * 4 + 1024);
  int foreground = -1, background = -1;
  for (int row = 1; row <= picture.rows; ++row) {
    console::AppendCup(frame, 1, row);
    for (int column = 1; column <= picture.columns; ++column) {
      const PictureCell& cell = picture.At(column, row);
      if (cell.foreground != foreground || cell.background != background) {
        foreground = cell.foreground, background = cell.background;
        console::AppendSgr(frame, foreground, background, colours);
      }
      if (utf8) {
        console::AppendUtf8(frame, cell.glyph);
      } else {
        frame += cell.glyph < 0x80 ? static_cast<char>(cell.glyph) : '?';
      }
    }
  }
  return frame;
}

// Braille in UTF-8 terminals, but the Linux console's fonts have none.
CellGlyphs GlyphsFor(bool utf8, const char* term) {
  if (!utf8) return CellGlyphs::Ascii;
  if (term != nullptr && std::string_view(term).starts_with("linux")) return CellGlyphs::Blocks;
  return CellGlyphs::Braille;
}

bool CellPresenter::Draw() {
  const console::TerminalSize size = terminal_.Size();
  const bool utf8 = terminal_.Utf8();
  const CellGlyphs glyphs = GlyphsFor(utf8, std::getenv("TERM"));
  return terminal_.Write(
      CellFrame(RenderCells(*shown_, size.columns, size.rows, glyphs), utf8, terminal_.Colours()));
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
  terminal_.Write(std::string(console::seq::GreyOnBlack) + std::string(console::seq::ClearScreen));
}

}  // namespace presentation
