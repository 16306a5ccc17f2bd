// The picture in real pixels, by the protocol detection found, over the whole terminal window;
// the character picture stands in when the terminal refuses the pixels.
#pragma once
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

// All the bytes that show the picture over a cleared black window, the cursor hidden; none when
// the protocol cannot encode it.
std::string PixelFrame(const picture::Graphics& graphics, const terminal::TerminalSize& window,
                       const Detected& terminal);

class PixelPresenter : public picture::Presenter {
 public:
  // `terminal.protocol` is not null; `cells` shows the pictures once the terminal has refused one.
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
  void OnReply(std::string_view reply);
  bool TooSmall() const;

  terminal::PictureTerminal& terminal_;
  Detected detected_;
  std::unique_ptr<picture::Presenter> cells_;
  const picture::Graphics* shown_ = nullptr;  // the picture on the screen in pixels now
  bool refused_ = false;    // the terminal refused a picture: characters from now on
  bool onCells_ = false;    // the picture now shown is the character one
  bool unencoded_ = false;  // the last draw could not encode the picture
};

}  // namespace presentation
