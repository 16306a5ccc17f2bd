// What the program knows of each way of showing pixels, one record per protocol: detection and
// the pixel presenter walk the records. A new protocol is a new record and its encoder.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/pixel_view.h"
#include "terminal/picture_terminal.h"
#include "terminal/replies.h"

namespace presentation {

struct PixelProtocol;

// What detection found: a pixel protocol (none: character cells), the size of a cell and the
// largest image the terminal shows.
struct Detected {
  const PixelProtocol* protocol = nullptr;
  int cellWidth = 0;  // pixels of one character cell, 0 when unknown
  int cellHeight = 0;
  int graphicWidth = 0;  // pixels of the largest image, 0 when the terminal does not tell
  int graphicHeight = 0;
  // The window the largest image was told in: a terminal whose largest image is its window tells
  // another one in another window.
  terminal::TerminalSize graphicWindow{};
  bool operator==(const Detected&) const = default;
};

// Where the picture goes: its top left cell (from 1), its size in cells, the size in pixels it
// is drawn at, which the terminal shows as it is, and where it begins inside its top left cell.
struct PicturePlace {
  int column = 1;
  int row = 1;
  int columns = 0;
  int rows = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  int marginLeft = 0;  // pixels of the top left cell before the picture
  int marginTop = 0;
  double density = 0;  // the window's (terminal::TerminalSize), which the picture is drawn for
  bool operator==(const PicturePlace&) const = default;
};

struct PixelProtocol {
  std::string_view name;       // its MINPATH_PICTURE value
  std::string (*query)();      // asked at start-up, before the questions every detection asks
  terminal::ReplyKind answer;  // the kind of reply that answers the query, or tells a refusal
  bool (*answers)(const terminal::Reply& reply);  // the answer says the terminal speaks it
  PicturePlace (*place)(const terminal::TerminalSize& window, const Detected& terminal);
  // Drawn at the cursor; none when the picture cannot be encoded.
  std::string (*show)(const PixelView& view, const PicturePlace& place);
  // Shows the picture last sent again at the cursor, from what the terminal holds of it; null
  // where it holds nothing (the picture's bytes are sent again).
  std::string (*showAgain)(const PicturePlace& place);
  // Removes the picture shown, and what the terminal holds of it: before another picture, and on
  // every way out of the program.
  std::string (*clear)();
  // Removes the picture from the window but keeps what the terminal holds of it, to be shown
  // again: before the window is drawn again, and while the program is stopped.
  std::string (*hide)();
  // The answer says the terminal refused the picture; null: a refusal is never told.
  bool (*refused)(const terminal::Reply& reply);
};

// The question for the largest image the terminal shows, answered as the graphics attributes
// "2 ; 0 ; width ; height".
inline constexpr std::string_view GraphicSizeQuery = "\x1b[?2;1;0S";

// Every protocol, in the order of preference when a terminal answers for more than one.
extern const std::span<const PixelProtocol* const> PixelProtocols;
extern const PixelProtocol Kitty;
extern const PixelProtocol Sixel;

// The box of whole cells nearest to the largest 4:3 area in the window, centred; the picture is
// drawn at the box's exact pixel size, so that the terminal has nothing to scale (up to 4096
// pixels a side; beyond that the terminal scales).
PicturePlace KittyPlace(const terminal::TerminalSize& window, const Detected& terminal);
// The largest 4:3 area above the last row (an image reaching it would scroll the screen), its
// height a whole number of six-row bands, centred in the rows above the last one to the pixel by
// a transparent margin inside its top left cell; the picture with its margin within the largest
// image the terminal tells (else 1000 x 1000 pixels), a band smaller only where the margin needs.
PicturePlace SixelPlace(const terminal::TerminalSize& window, const Detected& terminal);

// The numbers of a reply of that kind; empty for a reply of another kind.
std::vector<int> NumbersOf(const terminal::Reply& reply, terminal::ReplyKind kind);

}  // namespace presentation
