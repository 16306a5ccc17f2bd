#include "presentation/chooser.h"

#include "presentation/cell_presenter.h"
#include "presentation/detect.h"
#include "presentation/kitty.h"
#include "presentation/pixel_presenter.h"

namespace presentation {

std::unique_ptr<picture::Presenter> ChoosePresenter(console::Terminal& terminal) {
  const PictureTerminal detected = DetectPictureTerminal(terminal);
  auto cells = std::make_unique<CellPresenter>(terminal);
  if (detected.kind == PictureKind::Cells) return cells;
  // Kitty images outlive the program unless deleted: every way out deletes them.
  if (detected.kind == PictureKind::Kitty) console::Terminal::ResetAlsoWith(KittyDeleteAll);
  return std::make_unique<PixelPresenter>(terminal, detected, std::move(cells));
}

}  // namespace presentation
