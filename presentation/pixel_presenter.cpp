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

// The detected cell side grown or shrunk as much as the told one has since.
int Followed(int detected, int toldThen, int toldNow) {
  return static_cast<int>(static_cast<long long>(detected) * toldNow / toldThen);
}

}  // namespace

DrawnPicture DrawPixels(const picture::Graphics& graphics, const PixelProtocol& protocol,
                        const PicturePlace& place) {
  const std::vector<uint8_t> pixels =
      picture::Rasterise(graphics.calls, place.pixelWidth, place.pixelHeight, place.density);
  return {
      place.pixelWidth,
      place.pixelHeight,
      place.marginLeft,
      place.marginTop,
      place.density,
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
  const std::optional<PixelBox> then = TtyCellSize(atDetection);
  const std::optional<PixelBox> told = TtyCellSize(now);
  if (!then || !told) return detected;
  Detected resized = detected;
  resized.cellWidth = Followed(detected.cellWidth, then->width, told->width);
  resized.cellHeight = Followed(detected.cellHeight, then->height, told->height);
  return resized;
}

PixelPresenter::PixelPresenter(terminal::PictureTerminal& terminal, const Detected& detected,
                               std::unique_ptr<picture::Presenter> cells)
    : terminal_(terminal),
      detected_(detected),
      detectedWindow_(terminal.Size()),
      cells_(std::move(cells)) {
  // Replies tell of a refused picture, of the cell's size where the tty does not, and of the
  // largest image in a window grown or shrunk where the terminal tells it.
  if (detected_.protocol->refused != nullptr || !TtyCellSize(detectedWindow_) ||
      detected_.graphicWidth > 0)
    terminal_.ListenToReplies([this](const terminal::Reply& reply) { OnReply(reply); });
}

PixelPresenter::~PixelPresenter() { terminal_.ListenToReplies(nullptr); }

PicturePlace PixelPresenter::Place() const {
  const terminal::TerminalSize window = terminal_.Size();
  return detected_.protocol->place(window, CellsNow(detected_, detectedWindow_, window));
}

// Drawn anew only where the size or the margin changed; a picture of the same size is sent again as
// it was encoded, or shown from what the terminal holds of it.
bool PixelPresenter::Draw() {
  AskCellSize();
  AskGraphicSize();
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
  // In a window changed since its largest image was told, the picture waits for the answer as
  // the first one did, to be drawn at once at the size the window now allows.
  if (AskGraphicSize()) AwaitAnswers(terminal_);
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

// Where the tty tells no pixels, a window of other cells (after a resize or a zoom) has the
// terminal asked for the cell's size again; meanwhile the picture is drawn with the last size
// known, and a terminal that never answers keeps it.
void PixelPresenter::AskCellSize() {
  const terminal::TerminalSize window = terminal_.Size();
  if (TtyCellSize(window) ||
      (window.columns == detectedWindow_.columns && window.rows == detectedWindow_.rows) ||
      !terminal_.Write(CellSizeQuery))
    return;
  askingCell_ = true;
  terminal_.ExpectAnswers(DetectionBudgetMs);
}

// A terminal that told the largest image it shows (a sixel terminal, whose largest image may be
// its window) is asked again in a window of another size, the attributes after it as at start-up;
// meanwhile the last size told holds. True when asked.
bool PixelPresenter::AskGraphicSize() {
  const terminal::TerminalSize window = terminal_.Size();
  if (detected_.graphicWidth <= 0 || window == detected_.graphicWindow ||
      !terminal_.Write(std::string(GraphicSizeQuery) + std::string(AttributesQuery)))
    return false;
  detected_.graphicWindow = window;
  askingGraphic_ = true;
  terminal_.ExpectAnswers(DetectionBudget(SurroundingsOf(window)));
  return true;
}

// The cell's size as the terminal answered: pictures are drawn with it from now on.
void PixelPresenter::TakeCellSize(PixelBox cell) {
  askingCell_ = false;
  Change([this, cell] {
    detected_.cellWidth = cell.width;
    detected_.cellHeight = cell.height;
    detectedWindow_ = terminal_.Size();
  });
}

void PixelPresenter::TakeGraphicSize(PixelBox graphic) {
  askingGraphic_ = false;
  Change([this, graphic] {
    detected_.graphicWidth = graphic.width;
    detected_.graphicHeight = graphic.height;
  });
}

// What the picture's place depends on changes: the one shown is drawn again at once where its
// place changes.
void PixelPresenter::Change(const std::function<void()>& change) {
  const PicturePlace before = Place();
  change();
  if (onCells_ || shown_ == nullptr || Place() == before) return;
  const picture::Graphics& shown = *shown_;
  Close();
  Show(shown);
}

// The cell's size asked for; else a refusal of our image: the character picture takes its place
// now and for the rest of the run. A picture shown again from what the terminal held, which it
// no longer holds (something cleared it while the program was stopped), is sent again instead.
void PixelPresenter::OnReply(const terminal::Reply& reply) {
  if (askingCell_) {
    if (const std::optional<PixelBox> cell = ReportedCellSize(reply, terminal_.Size())) {
      TakeCellSize(*cell);
      return;
    }
  }
  if (askingGraphic_) {
    if (const std::optional<PixelBox> graphic = ReportedGraphicSize(reply)) {
      TakeGraphicSize(*graphic);
      return;
    }
  }
  const PixelProtocol& protocol = *detected_.protocol;
  if (refused_ || protocol.refused == nullptr || reply.kind != protocol.answer ||
      !protocol.refused(reply))
    return;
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
