#include "presentation/pixel_presenter.h"

#include <algorithm>

#include "console/painter.h"
#include "presentation/kitty.h"
#include "presentation/sixel.h"

namespace presentation {
namespace {

constexpr int SixelLimit = 1000;  // xterm draws no more of a sixel image than 1000 x 1000 pixels
constexpr int BandRows = 6;
constexpr std::string_view ClearBlack = "\x1b[0;40m\x1b[2J";

int CellsFor(int pixels, int cell) { return (pixels + cell - 1) / cell; }

}  // namespace

PicturePlace KittyPlace(const console::TerminalSize& window, const PictureTerminal& terminal) {
  const int cellWidth = terminal.cellWidth, cellHeight = terminal.cellHeight;
  const PixelBox box = FitFourByThree(window.columns * cellWidth, window.rows * cellHeight);
  const int columns = std::clamp((box.width + cellWidth / 2) / cellWidth, 1, std::max(window.columns, 1));
  const int rows = std::clamp((box.height + cellHeight / 2) / cellHeight, 1, std::max(window.rows, 1));
  return {(window.columns - columns) / 2 + 1, (window.rows - rows) / 2 + 1, columns, rows, box.width, box.height};
}

PicturePlace SixelPlace(const console::TerminalSize& window, const PictureTerminal& terminal) {
  const int cellWidth = terminal.cellWidth, cellHeight = terminal.cellHeight;
  const PixelBox box = FitFourByThree(std::min(window.columns * cellWidth, SixelLimit),
                                      std::min((window.rows - 1) * cellHeight, SixelLimit));
  const int height = std::max(box.height / BandRows * BandRows, BandRows);
  const int width = height * 4 / 3;
  const int columns = CellsFor(width, cellWidth), rows = CellsFor(height, cellHeight);
  return {std::max((window.columns - columns) / 2 + 1, 1), std::max((window.rows - 1 - rows) / 2 + 1, 1), columns, rows,
          width, height};
}

std::string PixelFrame(const picture::Graphics& graphics, const console::TerminalSize& window, const PictureTerminal& terminal) {
  const PixelView view = ViewOf(graphics);
  std::string frame = "\x1b[?25l";
  if (terminal.kind == PictureKind::Kitty) {
    const PicturePlace place = KittyPlace(window, terminal);
    frame += KittyDelete(KittyImageId);
    frame += ClearBlack;
    console::AppendCup(frame, place.column, place.row);
    frame += EncodeKitty(view, {KittyImageId, place.columns, place.rows});
  } else {
    const PicturePlace place = SixelPlace(window, terminal);
    const std::vector<uint8_t> scaled = ScaleNearest(view, place.pixelWidth, place.pixelHeight);
    frame += ClearBlack;
    console::AppendCup(frame, place.column, place.row);
    frame += EncodeSixel({place.pixelWidth, place.pixelHeight, scaled, view.palette});
  }
  return frame;
}

PixelPresenter::PixelPresenter(console::Terminal& terminal, const PictureTerminal& kind,
                                       std::unique_ptr<picture::Presenter> cells)
    : terminal_(terminal), kind_(kind), cells_(std::move(cells)) {
  if (kind_.kind == PictureKind::Kitty) terminal_.ListenToReplies([this](std::string_view reply) { OnReply(reply); });
}

PixelPresenter::~PixelPresenter() { terminal_.ListenToReplies(nullptr); }

bool PixelPresenter::Show(const picture::Graphics& graphics) {
  if (refused_) {
    onCells_ = true;
    return cells_->Show(graphics);
  }
  shown_ = &graphics;
  written_ = true;
  terminal_.ShowOverlay([this] { Paint(); });
  if (written_) return true;
  shown_ = nullptr;
  terminal_.HideOverlay();
  return false;
}

void PixelPresenter::Paint() { written_ = terminal_.Write(PixelFrame(*shown_, terminal_.Size(), kind_)); }

void PixelPresenter::Close() {
  if (onCells_) {
    onCells_ = false;
    cells_->Close();
    return;
  }
  if (shown_ == nullptr) return;
  shown_ = nullptr;
  terminal_.Write((kind_.kind == PictureKind::Kitty ? KittyDelete(KittyImageId) : std::string()) + std::string(ClearBlack));
  terminal_.HideOverlay();
}

// An error about our image: the character picture takes its place now and for the rest of the run.
void PixelPresenter::OnReply(std::string_view reply) {
  if (!KittyRefused(reply, KittyImageId)) return;
  refused_ = true;
  if (shown_ == nullptr) return;
  const picture::Graphics& graphics = *shown_;
  Close();
  onCells_ = true;
  cells_->Show(graphics);
}

}  // namespace presentation
