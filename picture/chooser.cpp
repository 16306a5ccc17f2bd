#include "picture/chooser.h"

#include "picture/cell_presenter.h"
#include "picture/detect.h"
#include "picture/kitty.h"
#include "picture/pixel_presenter.h"

namespace picture {

std::unique_ptr<PictureScreen> ChoosePictureScreen(console::Terminal& terminal) {
  const PictureTerminal detected = DetectPictureTerminal(terminal);
  auto cells = std::make_unique<CellPresenter>(terminal);
  if (detected.kind == PictureKind::Cells) return cells;
  // Kitty images outlive the program unless deleted: every way out deletes ours.
  if (detected.kind == PictureKind::Kitty) console::Terminal::ResetAlsoWith(KittyDelete(KittyImageId));
  return std::make_unique<PixelPictureScreen>(terminal, detected, std::move(cells));
}

}  // namespace picture
