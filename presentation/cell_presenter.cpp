#include "presentation/cell_presenter.h"

#include "console/cp866.h"
#include "console/painter.h"

namespace presentation {

std::string CellFrame(const CellPicture& picture, bool utf8) {
  std::string frame = "\x1b[?25l";
  frame.reserve(static_cast<size_t>(picture.columns * picture.rows) * 4 + 1024);
  int foreground = -1, background = -1;
  for (int row = 1; row <= picture.rows; ++row) {
    console::AppendCup(frame, 1, row);
    for (int column = 1; column <= picture.columns; ++column) {
      const PictureCell& cell = picture.At(column, row);
      if (cell.foreground != foreground || cell.background != background) {
        foreground = cell.foreground, background = cell.background;
        console::AppendSgr(frame, foreground, background);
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

void CellPresenter::Draw() {
  const console::TerminalSize size = terminal_.Size();
  const bool utf8 = terminal_.Utf8();
  written_ = terminal_.Write(CellFrame(RenderCells(*shown_, size.columns, size.rows, utf8), utf8));
}

bool CellPresenter::Show(const picture::Graphics& graphics) {
  shown_ = &graphics;
  written_ = true;  // a window too small for the text screen shows its message until it grows
  terminal_.ShowOverlay([this] { Draw(); });
  if (!written_) {
    terminal_.HideOverlay();
    shown_ = nullptr;
  }
  return written_;
}

void CellPresenter::Close() {
  terminal_.HideOverlay();
  shown_ = nullptr;
  terminal_.Write("\x1b[0;37;40m\x1b[2J");
}

}  // namespace presentation
