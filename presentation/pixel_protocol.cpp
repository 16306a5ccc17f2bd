#include "presentation/pixel_protocol.h"

#include <algorithm>
#include <array>

#include "presentation/kitty.h"
#include "presentation/sixel.h"

namespace presentation {
namespace {

constexpr int SixelLimit = 1000;  // xterm's default largest image, 1000 x 1000 pixels
// The longest side of a picture drawn, however large a window claims to be: beyond a 5K screen's
// 4:3 area (3840 x 2880), as large as the largest sixel image a web page's terminal shows, and a
// bound on the memory a picture takes. A kitty terminal scales it into a larger cell box.
constexpr int LargestSide = 4096;
constexpr int BandRows = 6;

int CellsFor(int pixels, int cell) { return (pixels + cell - 1) / cell; }

bool KittyAnswersOk(const terminal::Reply& reply) {
  return KittyAnswer(reply.text, KittyQueryId) == "OK";
}

std::string ShowKitty(const PixelView& view, const PicturePlace& place) {
  return EncodeKitty(view, {KittyImageId, place.columns, place.rows});
}

std::string ShowKittyAgain(const PicturePlace& place) {
  return KittyPlaceAgain({KittyImageId, place.columns, place.rows});
}

// Attribute 4 after the terminal's class.
bool SixelAttribute(const terminal::Reply& reply) {
  const std::vector<int> numbers = reply.Numbers();
  for (size_t i = 1; i < numbers.size(); ++i)
    if (numbers[i] == 4) return true;
  return false;
}

std::string ShowSixel(const PixelView& view, const PicturePlace& place) {
  return EncodeSixel(view, {place.marginLeft, place.marginTop});
}

}  // namespace

// Kitty images outlive the program unless deleted: every way out deletes ours.
constexpr PixelProtocol Kitty{
    .name = "kitty",
    .query = [] { return KittyQuery(KittyQueryId); },
    .answer = terminal::ReplyKind::KittyGraphics,
    .answers = KittyAnswersOk,
    .place = KittyPlace,
    .show = ShowKitty,
    .showAgain = ShowKittyAgain,
    .clear = [] { return KittyDelete(KittyImageId); },
    .hide = [] { return KittyUnplace(KittyImageId); },
    .refused = [](const terminal::Reply& reply) { return KittyRefused(reply.text, KittyImageId); },
};

// Sixels stay as text does, until the window is cleared; the terminal keeps nothing of them. A
// refusal is never told.
constexpr PixelProtocol Sixel{
    .name = "sixel",
    // Its answer is among the device attributes; the largest image it shows is asked here.
    .query = [] { return std::string(GraphicSizeQuery); },
    .answer = terminal::ReplyKind::DeviceAttributes,
    .answers = SixelAttribute,
    .place = SixelPlace,
    .show = ShowSixel,
    .showAgain = nullptr,
    .clear = [] { return std::string(); },
    .hide = [] { return std::string(); },
    .refused = nullptr,
};

constexpr std::array<const PixelProtocol*, 2> Protocols{&Kitty, &Sixel};
constexpr std::span<const PixelProtocol* const> PixelProtocols{Protocols};

PicturePlace KittyPlace(const terminal::TerminalSize& window, const Detected& terminal) {
  const int cellWidth = terminal.cellWidth, cellHeight = terminal.cellHeight;
  const PixelBox box = FitFourByThree(window.columns * cellWidth, window.rows * cellHeight);
  const int columns =
      std::clamp((box.width + cellWidth / 2) / cellWidth, 1, std::max(window.columns, 1));
  const int rows =
      std::clamp((box.height + cellHeight / 2) / cellHeight, 1, std::max(window.rows, 1));
  const int width = columns * cellWidth, height = rows * cellHeight;
  const double shrink = std::min(
      {1.0, static_cast<double>(LargestSide) / width, static_cast<double>(LargestSide) / height});
  return {.column = (window.columns - columns) / 2 + 1,
          .row = (window.rows - rows) / 2 + 1,
          .columns = columns,
          .rows = rows,
          .pixelWidth = static_cast<int>(width * shrink),
          .pixelHeight = static_cast<int>(height * shrink),
          .density = window.density};
}

PicturePlace SixelPlace(const terminal::TerminalSize& window, const Detected& terminal) {
  const int cellWidth = terminal.cellWidth, cellHeight = terminal.cellHeight;
  const int areaWidth = window.columns * cellWidth, areaHeight = (window.rows - 1) * cellHeight;
  const int widest =
      std::min(terminal.graphicWidth > 0 ? terminal.graphicWidth : SixelLimit, LargestSide);
  const int highest =
      std::min(terminal.graphicHeight > 0 ? terminal.graphicHeight : SixelLimit, LargestSide);
  const PixelBox box = FitFourByThree(std::min(areaWidth, widest), std::min(areaHeight, highest));
  // A band less while the margin that centres the picture takes it beyond the largest image.
  for (int height = std::max(box.height / BandRows * BandRows, BandRows);; height -= BandRows) {
    const int width = height * 4 / 3;
    const int left = std::max((areaWidth - width) / 2, 0),
              top = std::max((areaHeight - height) / 2, 0);
    PicturePlace place{
        left / cellWidth + 1, top / cellHeight + 1, 0, 0, width, height, left % cellWidth,
        top % cellHeight,     window.density};
    place.columns = CellsFor(place.marginLeft + width, cellWidth);
    place.rows = CellsFor(place.marginTop + height, cellHeight);
    if (height == BandRows ||
        (place.marginLeft + width <= widest && place.marginTop + height <= highest))
      return place;
  }
}

std::vector<int> NumbersOf(const terminal::Reply& reply, terminal::ReplyKind kind) {
  return reply.kind == kind ? reply.Numbers() : std::vector<int>{};
}

}  // namespace presentation
