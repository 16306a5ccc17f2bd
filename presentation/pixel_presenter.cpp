#include "presentation/pixel_presenter.h"

#include "picture/raster.h"
#include "terminal/painter.h"
#include "terminal/sequences.h"

namespace presentation {
namespace {

std::string ClearBlack() {
  return std::string(terminal::seq::OnBlack) + std::string(terminal::seq::ClearScreen);
}

}  // namespace

std::string PixelFrame(const picture::Graphics& graphics, const terminal::TerminalSize& window,
                       const Detected& terminal) {
  const PixelProtocol& protocol = *terminal.protocol;
  const PicturePlace place = protocol.place(window, terminal);
  std::string frame(terminal::seq::HideCursor);
  frame += protocol.clear();
  frame += ClearBlack();
  terminal::AppendCup(frame, place.column, place.row);
  // Drawn at the size shown, so that no one scales it.
  const std::vector<uint8_t> pixels =
      picture::Rasterise(graphics.calls, place.pixelWidth, place.pixelHeight);
  const std::string shown = protocol.show(
      {place.pixelWidth, place.pixelHeight, pixels, picture::ShownPalette(graphics)}, place);
  return shown.empty() ? shown : frame + shown;
}

PixelPresenter::PixelPresenter(terminal::PictureTerminal& terminal, const Detected& detected,
                               std::unique_ptr<picture::Presenter> cells)
    : terminal_(terminal), detected_(detected), cells_(std::move(cells)) {
  if (detected_.protocol->refused != nullptr)
    terminal_.ListenToReplies([this](std::string_view reply) { OnReply(reply); });
}

PixelPresenter::~PixelPresenter() { terminal_.ListenToReplies(nullptr); }

bool PixelPresenter::Show(const picture::Graphics& graphics) {
  onCells_ = refused_ || TooSmall();
  if (!onCells_) {
    shown_ = &graphics;
    unencoded_ = false;
    if (terminal_.ShowOverlay([this] { return Draw(); })) return true;
    shown_ = nullptr;
    if (!unencoded_) return false;
    onCells_ = true;  // a picture that cannot be encoded in pixels is shown in characters
  }
  return cells_->Show(graphics);
}

bool PixelPresenter::Draw() {
  return picture::UnlessOutOfMemory([this] {
    const std::string frame = PixelFrame(*shown_, terminal_.Size(), detected_);
    unencoded_ = frame.empty();
    return !unencoded_ && terminal_.Write(frame);
  });
}

void PixelPresenter::Close() {
  if (onCells_) {
    onCells_ = false;
    cells_->Close();
    return;
  }
  if (shown_ == nullptr) return;
  shown_ = nullptr;
  terminal_.Write(detected_.protocol->clear() + ClearBlack());
  terminal_.HideOverlay();
}

// A refusal of our image: the character picture takes its place now and for the rest of the run.
void PixelPresenter::OnReply(std::string_view reply) {
  if (refused_ || !detected_.protocol->refused(reply)) return;
  refused_ = true;
  if (onCells_ || shown_ == nullptr) return;
  const picture::Graphics& shown = *shown_;
  Close();
  onCells_ = true;
  cells_->Show(shown);
}

bool PixelPresenter::TooSmall() const {
  const PicturePlace place = detected_.protocol->place(terminal_.Size(), detected_);
  return place.pixelWidth < SmallestWidth || place.pixelHeight < SmallestHeight;
}

}  // namespace presentation
