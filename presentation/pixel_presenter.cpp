#include "presentation/pixel_presenter.h"

#include "picture/raster.h"
#include "terminal/painter.h"
#include "terminal/sequences.h"

namespace presentation {
namespace {

std::string ClearBlack() {
  return std::string(terminal::seq::OnBlack) + std::string(terminal::seq::ClearScreen);
}

// A cell's pixels along one side as the window tells them, 0 when it does not.
int ToldCell(int pixels, int cells) { return cells > 0 ? pixels / cells : 0; }

// The detected cell side grown or shrunk as the window's told cell has since (a resize, a zoom).
int Followed(int detected, int toldThen, int toldNow) {
  if (toldThen <= 0 || toldNow <= 0) return detected;
  return static_cast<int>(static_cast<long long>(detected) * toldNow / toldThen);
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
    : terminal_(terminal),
      detected_(detected),
      detectedIn_(terminal.Size()),
      cells_(std::move(cells)) {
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
    const std::string frame = PixelFrame(*shown_, terminal_.Size(), Now());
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

Detected PixelPresenter::Now() const {
  const terminal::TerminalSize now = terminal_.Size();
  Detected detected = detected_;
  detected.cellWidth =
      Followed(detected_.cellWidth, ToldCell(detectedIn_.pixelWidth, detectedIn_.columns),
               ToldCell(now.pixelWidth, now.columns));
  detected.cellHeight =
      Followed(detected_.cellHeight, ToldCell(detectedIn_.pixelHeight, detectedIn_.rows),
               ToldCell(now.pixelHeight, now.rows));
  return detected;
}

bool PixelPresenter::TooSmall() const {
  const PicturePlace place = detected_.protocol->place(terminal_.Size(), Now());
  return place.pixelWidth < SmallestWidth || place.pixelHeight < SmallestHeight;
}

}  // namespace presentation
