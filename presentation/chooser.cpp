/*
 * Puts off the choice between pixels and character cells until the first picture. Construction
 * starts a detection, which may send its questions at once and gather replies meanwhile; the first
 * Show turns them into one presenter, and later calls go straight to it.
 */
#include "presentation/chooser.h"

#include "presentation/cell_presenter.h"
#include "presentation/detect.h"
#include "presentation/pixel_presenter.h"

namespace presentation {
namespace {

std::unique_ptr<picture::Presenter> PresenterFor(terminal::PictureTerminal& terminal,
                                                 const Detected& detected) {
  // Needed either way: returned alone when there is no protocol, else handed over to the pixel
  // presenter. A 10 x 20 cell gives an aspect of 2.
  auto cells = std::make_unique<CellPresenter>(terminal,
                                               CellAspect(detected.cellWidth, detected.cellHeight));
  if (detected.protocol == nullptr) return cells;
  // A picture that outlives the program (a kitty image) is removed on every way out.
  terminal.ResetAlsoWith(detected.protocol->clear(), detected.protocol->hide());
  return std::make_unique<PixelPresenter>(terminal, detected, std::move(cells));
}

// The terminal's answers arrive while the dialogue runs; the first picture decides.
class ChosenAtTheFirstPicture : public picture::Presenter {
 public:
  explicit ChosenAtTheFirstPicture(terminal::PictureTerminal& terminal)
      : terminal_(terminal), detection_(std::make_unique<Detection>(terminal)) {}

  bool Show(const picture::Graphics& graphics) override {
    if (!chosen_) {
      chosen_ = PresenterFor(terminal_, detection_->Decide());
      // The choice is made once, so the detection and its gathered replies can go.
      detection_.reset();
    }
    return chosen_->Show(graphics);
  }

  void Close() override {
    // Without an earlier Show there is nothing to close.
    if (chosen_) chosen_->Close();
  }

 private:
  terminal::PictureTerminal& terminal_;
  std::unique_ptr<Detection> detection_;
  std::unique_ptr<picture::Presenter> chosen_;
};

}  // namespace

std::unique_ptr<picture::Presenter> ChoosePresenter(terminal::PictureTerminal& terminal) {
  return std::make_unique<ChosenAtTheFirstPicture>(terminal);
}

}  // namespace presentation
