#include "presentation/pixel_presenter.h"

#include "picture/raster.h"
#include "presentation/detect.h"
#include "terminal/painter.h"
#include "terminal/sequences.h"

namespace presentation {
namespace {

std::string ClearBlack() {
  return std::string(terminal::seq::OnBlack) + std::string(terminal::seq::ClearScreen);
}

}  // namespace

DrawnPicture DrawPixels(const picture::Graphics& graphics, const PixelProtocol& protocol,
                        const PicturePlace& place) {
  const std::vector<uint8_t> pixels =
      picture::Rasterise(graphics.calls, place.pixelWidth, place.pixelHeight);
  return {
      place.pixelWidth, place.pixelHeight, place.marginLeft, place.marginTop,
      protocol.show({place.pixelWidth, place.pixelHeight, pixels, picture::ShownPalette(graphics)},
                    place)};
}

std::string PixelFrame(const DrawnPicture& drawn, const PixelProtocol& protocol,
                       const PicturePlace& place, bool held) {
  const bool again = held && protocol.showAgain != nullptr;
  if (!again && drawn.image.empty()) return {};
  std::string frame(terminal::seq::HideCursor);
  frame += again ? protocol.hide() : protocol.clear();
  frame += ClearBlack();
  terminal::AppendCup(frame, place.column, place.row);
  frame += again ? protocol.showAgain(place) : drawn.image;
  return frame;
}

std::string PixelFrame(const picture::Graphics& graphics, const terminal::TerminalSize& window,
                       const Detected& terminal) {
  const PicturePlace place = terminal.protocol->place(window, terminal);
  return PixelFrame(DrawPixels(graphics, *terminal.protocol, place), *terminal.protocol, place,
                    false);
}

Detected CellsNow(const Detected& detected, const terminal::TerminalSize& atDetection,
                  const terminal::TerminalSize& now) {
  if (now.pixelWidth == atDetection.pixelWidth && now.pixelHeight == atDetection.pixelHeight)
    return detected;
  const std::optional<PixelBox> cell = TtyCellSize(now);
  if (!cell) return detected;
  Detected resized = detected;
  resized.cellWidth = cell->width;
  resized.cellHeight = cell->height;
  return resized;
}

PixelPresenter::PixelPresenter(terminal::PictureTerminal& terminal, const Detected& detected,
                               std::unique_ptr<picture::Presenter> cells)
    : terminal_(terminal),
      detected_(detected),
      detectedWindow_(terminal.Size()),
      cells_(std::move(cells)) {
  if (detected_.protocol->refused != nullptr)
    terminal_.ListenToReplies([this](std::string_view reply) { OnReply(reply); });
}

PixelPresenter::~PixelPresenter() { terminal_.ListenToReplies(nullptr); }

PicturePlace PixelPresenter::Place() const {
  const terminal::TerminalSize window = terminal_.Size();
  return detected_.protocol->place(window, CellsNow(detected_, detectedWindow_, window));
}

// Drawn anew only where the size or the margin changed; a picture of the same size is sent again as
// it was encoded, or shown from what the terminal holds of it.
bool PixelPresenter::Draw() {
  return picture::UnlessOutOfMemory([this] {
    const PicturePlace place = Place();
    const bool same = !drawn_.image.empty() && drawn_.DrawnFor(place);
    if (!same) drawn_ = DrawPixels(*shown_, *detected_.protocol, place);
    shownAgain_ = same && terminal_.OverlayTaken() && detected_.protocol->showAgain != nullptr;
    const std::string frame = PixelFrame(drawn_, *detected_.protocol, place, shownAgain_);
    unencoded_ = frame.empty();
    return !unencoded_ && terminal_.Write(frame);
  });
}

bool PixelPresenter::Show(const picture::Graphics& graphics) {
  onCells_ = refused_ || TooSmall();
  if (!onCells_) {
    shown_ = &graphics;
    drawn_ = {};
    shownAgain_ = false;
    unencoded_ = false;
    if (terminal_.ShowOverlay([this] { return Draw(); })) return true;
    shown_ = nullptr;
    if (!unencoded_) return false;
    onCells_ = true;  // a picture that cannot be encoded in pixels is shown in characters
  }
  return cells_->Show(graphics);
}

void PixelPresenter::Close() {
  if (onCells_) {
    onCells_ = false;
    cells_->Close();
    return;
  }
  if (shown_ == nullptr) return;
  shown_ = nullptr;
  drawn_ = {};
  terminal_.Write(detected_.protocol->clear() + ClearBlack());
  terminal_.HideOverlay();
}

// A refusal of our image: the character picture takes its place now and for the rest of the run.
// A picture shown again from what the terminal held, which it no longer holds (something cleared
// it while the program was stopped), is sent again instead.
void PixelPresenter::OnReply(std::string_view reply) {
  if (refused_ || !detected_.protocol->refused(reply)) return;
  if (shownAgain_ && shown_ != nullptr) {
    shownAgain_ = false;
    terminal_.Write(PixelFrame(drawn_, *detected_.protocol, Place(), false));
    return;
  }
  refused_ = true;
  if (onCells_ || shown_ == nullptr) return;
  const picture::Graphics& shown = *shown_;
  Close();
  onCells_ = true;
  cells_->Show(shown);
}

bool PixelPresenter::TooSmall() const {
  const PicturePlace place = Place();
  return place.pixelWidth < SmallestWidth || place.pixelHeight < SmallestHeight;
}

}  // namespace presentation
