/*
 * Puts off the choice between character cells and pixels until a picture is first shown.
 * Construction creates the Detection, the first Show asks it to decide and builds the presenter,
 * and every later Show goes straight to that presenter.
 */
#include "picture/chooser.h"

#include "picture/cell_presenter.h"
#include "picture/detect.h"
#include "picture/kitty.h"
#include "picture/pixel_presenter.h"

namespace picture {
namespace {

std::unique_ptr<PictureScreen> PresenterFor(console::Terminal& terminal, const PictureTerminal& detected) {
  // Built in either case, because the pixel presenter takes ownership of a cell presenter too.
  auto cells = std::make_unique<CellPresenter>(terminal);
  if (detected.kind == PictureKind::Cells) return cells;
  // Kitty images outlive the program unless deleted: every way out deletes ours.
  if (detected.kind == PictureKind::Kitty) console::Terminal::ResetAlsoWith(KittyDelete(KittyImageId));
  return std::make_unique<PixelPictureScreen>(terminal, detected, std::move(cells));
}

// The terminal's answers arrive while the dialogue runs; the first picture decides.
class ChosenAtTheFirstPicture : public PictureScreen {
 public:
  explicit ChosenAtTheFirstPicture(console::Terminal& terminal)
      : terminal_(terminal), detection_(std::make_unique<Detection>(terminal)) {}

  bool Show(const Graphics& graphics) override {
    if (!chosen_) {
      // Runs once: chosen_ stays set, so the Detection can be dropped and later answers cannot
      // change the presenter.
      chosen_ = PresenterFor(terminal_, detection_->Decide());
      detection_.reset();
    }
    return chosen_->Show(graphics);
  }

  void Close() override {
    // Before the first picture there is no presenter, hence nothing to close.
    if (chosen_) chosen_->Close();
  }

 private:
  console::Terminal& terminal_;
  std::unique_ptr<Detection> detection_;
  std::unique_ptr<PictureScreen> chosen_;
};

}  // namespace

std::unique_ptr<PictureScreen> ChoosePictureScreen(console::Terminal& terminal) {
  return std::make_unique<ChosenAtTheFirstPicture>(terminal);
}

}  // namespace picture
