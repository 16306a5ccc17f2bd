#include "presentation/chooser.h"

#include "presentation/cell_presenter.h"
#include "presentation/detect.h"
#include "presentation/pixel_presenter.h"

namespace presentation {

std::unique_ptr<picture::Presenter> ChoosePresenter(console::PictureTerminal& terminal) {
  const Detected detected = DetectPictureTerminal(terminal);
  auto cells = std::make_unique<CellPresenter>(terminal);
  if (detected.protocol == nullptr) return cells;
  terminal.ResetAlsoWith(detected.protocol->wayOut);
  return std::make_unique<PixelPresenter>(terminal, detected, std::move(cells));
}

}  // namespace presentation
