// Shows the picture in character cells on the real terminal, over the whole window.
#pragma once
#include <string>

#include "picture/presenter.h"
#include "presentation/cell_picture.h"
#include "terminal/charset.h"
#include "terminal/picture_terminal.h"

namespace presentation {

// The characters a terminal shows the picture with: braille in UTF-8 terminals other than the
// Linux console (TERM linux), whose fonts have none; half blocks and box drawing there and in
// 8-bit sets.
CellGlyphs GlyphsFor(bool utf8, const char* term);

// The bytes of one frame: the cursor hidden, every cell from the top left with explicit colours,
// the glyphs in the terminal's set (the nearest ASCII for one it lacks).
std::string CellFrame(const CellPicture& picture, const terminal::Charset& charset,
                      console::ColourMode colours = console::ColourMode::Indexed);

class CellPresenter : public picture::Presenter {
 public:
  // `cellAspect`: the terminal's cells' height over their width.
  explicit CellPresenter(terminal::PictureTerminal& terminal, double cellAspect = UsualCellAspect)
      : terminal_(terminal), cellAspect_(cellAspect) {}

  // Draws the picture at the window's size, and again whenever the window changes.
  bool Show(const picture::Graphics& graphics) override;
  // Clears the window to blank black; the text screen is drawn again on its next showing.
  void Close() override;

 private:
  bool Draw();

  terminal::PictureTerminal& terminal_;
  double cellAspect_;
  const picture::Graphics* shown_ = nullptr;
};

}  // namespace presentation
