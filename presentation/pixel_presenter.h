// The picture in real pixels, by the protocol detection found, over the whole terminal window;
// the character picture stands in when the terminal refuses the pixels.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "picture/presenter.h"
#include "presentation/pixel_protocol.h"
#include "terminal/picture_terminal.h"

namespace presentation {

// Below this size in pixels a picture's labels and arrowheads cannot be drawn legibly: the
// character picture is shown instead.
inline constexpr int SmallestWidth = 320;
inline constexpr int SmallestHeight = 240;

// A picture drawn for the terminal: the size in pixels it was drawn at, where it begins inside
// its top left cell (a sixel image carries that margin), and the bytes that show it (none when
// the protocol cannot encode it).
struct DrawnPicture {
  int width = 0;
  int height = 0;
  int marginLeft = 0;
  int marginTop = 0;
  double density = 0;
  std::string image;

  bool DrawnFor(const PicturePlace& place) const {
    return width == place.pixelWidth && height == place.pixelHeight &&
           marginLeft == place.marginLeft && marginTop == place.marginTop &&
           density == place.density;
  }
};

// The picture drawn at the place's size, so that no one scales it.
DrawnPicture DrawPixels(const picture::Graphics& graphics, const PixelProtocol& protocol,
                        const PicturePlace& place);

// All the bytes that show the picture at its place over a cleared black window, the cursor
// hidden; none when the protocol could not encode it. `held`: the terminal holds the picture
// already, from the last frame, and shows it again (where the protocol can) rather than be sent
// it.
std::string PixelFrame(const DrawnPicture& drawn, const PixelProtocol& protocol,
                       const PicturePlace& place, bool held);
// The frame of a picture drawn anew for the window.
std::string PixelFrame(const picture::Graphics& graphics, const terminal::TerminalSize& window,
                       const Detected& terminal);

// After a resize, the detected cell grown or shrunk as much as the cell the tty's window tells
// (its pixels over its cells) has since detection (a zoom changes the cells); the detected one
// where the window tells no plausible cell, then or now. A resize that keeps the told cell keeps
// the detected one, and the picture's size with it.
Detected CellsNow(const Detected& detected, const terminal::TerminalSize& atDetection,
                  const terminal::TerminalSize& now);

class PixelPresenter : public picture::Presenter {
 public:
  // `detected.protocol` is not null; `cells` shows the pictures once the terminal has refused one.
  PixelPresenter(terminal::PictureTerminal& terminal, const Detected& detected,
                 std::unique_ptr<picture::Presenter> cells);
  ~PixelPresenter() override;
  PixelPresenter(const PixelPresenter&) = delete;
  PixelPresenter& operator=(const PixelPresenter&) = delete;

  bool Show(const picture::Graphics& graphics) override;
  void Close() override;

 private:
  // The picture in pixels at the window's size now; false when it cannot be shown.
  bool Draw();
  void AskCellSize();
  bool AskGraphicSize();
  void TakeCellSize(PixelBox cell);
  void TakeGraphicSize(PixelBox graphic);
  void Change(const std::function<void()>& change);
  void OnReply(const terminal::Reply& reply);
  bool TooSmall() const;
  PicturePlace Place() const;

  terminal::PictureTerminal& terminal_;
  Detected detected_;                      // its cell size the last one known
  terminal::TerminalSize detectedWindow_;  // the window when that cell size was learned
  std::unique_ptr<picture::Presenter> cells_;
  const picture::Graphics* shown_ = nullptr;  // the picture on the screen in pixels now
  // The picture as last drawn: a redraw at the same size sends it again, or shows what the
  // terminal holds of it, without drawing or encoding it again.
  DrawnPicture drawn_;
  bool shownAgain_ = false;     // the last draw showed what the terminal held
  bool refused_ = false;        // the terminal refused a picture: characters from now on
  bool onCells_ = false;        // the picture now shown is the character one
  bool unencoded_ = false;      // the last draw could not encode the picture
  bool askingCell_ = false;     // the cell's size is asked, its answer not taken yet
  bool askingGraphic_ = false;  // the largest image's size is asked, its answer not taken yet
};

}  // namespace presentation
