// The picture in real pixels, by the kitty graphics protocol or as sixels, over the whole
// terminal window; the character picture stands in when the terminal refuses the pixels.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "console/terminal.h"
#include "presentation/detect.h"
#include "picture/presenter.h"

namespace presentation {

inline constexpr int KittyImageId = 7;  // the number our picture has in a kitty terminal

// Where the picture goes: its top left cell (from 1), its size in cells, and for sixels the
// size in pixels it is scaled to in our code.
struct PicturePlace {
  int column = 1;
  int row = 1;
  int columns = 0;
  int rows = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  bool operator==(const PicturePlace&) const = default;
};

// The terminal scales: the largest 4:3 box of whole cells in the window, centred.
PicturePlace KittyPlace(const console::TerminalSize& window, const PictureTerminal& terminal);
// We scale: the largest 4:3 area above the last row (an image reaching it would scroll the
// screen), at most 1000 x 1000 pixels, its height a whole number of six-row bands; centred.
PicturePlace SixelPlace(const console::TerminalSize& window, const PictureTerminal& terminal);

// All the bytes that show the picture over a cleared black window, the cursor hidden.
std::string PixelFrame(const picture::Graphics& graphics, const console::TerminalSize& window, const PictureTerminal& terminal);

class PixelPresenter : public picture::Presenter {
 public:
  // `cells` shows the pictures once the terminal has refused one.
  PixelPresenter(console::Terminal& terminal, const PictureTerminal& kind, std::unique_ptr<picture::Presenter> cells);
  ~PixelPresenter() override;
  PixelPresenter(const PixelPresenter&) = delete;
  PixelPresenter& operator=(const PixelPresenter&) = delete;

  bool Show(const picture::Graphics& graphics) override;
  void Close() override;

 private:
  void Paint();
  void OnReply(std::string_view reply);

  console::Terminal& terminal_;
  PictureTerminal kind_;
  std::unique_ptr<picture::Presenter> cells_;
  const picture::Graphics* shown_ = nullptr;  // the picture on the screen in pixels now
  bool written_ = true;
  bool refused_ = false;  // the terminal refused a picture: characters from now on
  bool onCells_ = false;  // the picture now shown is the character one
};

}  // namespace presentation
