// The graphics layer the picture draws with: 640 x 480 in 16 colours. Every call is kept in a
// display list with its exact arguments and rasterised at once into a framebuffer of colour
// indexes; presenters show the framebuffer (pixels) or the display list (character cells).
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "console/colours.h"

namespace picture {

inline constexpr int Width = 640;
inline constexpr int Height = 480;

// Driver numbers: 0 asks for detection; detection always picks our one display.
inline constexpr int Detect = 0;
inline constexpr int Vga16 = 1;  // 640 x 480, 16 colours
inline constexpr int Mode640x480 = 0;

enum class Op : uint8_t {
  InitGraph,
  SetBkColor,
  SetColor,
  Line,
  SetFillStyle,
  PieSlice,
  SetTextJustify,
  OutTextXY,
  CloseGraph
};

// What a line stands for in the graph picture, for presenters that show shapes, not pixels.
enum class Role : uint8_t {
  Plain,
  Arc,      // an arc from its tail to its head
  ArcBack,  // the same arc drawn again from its head, by the arrowhead
  Wing,     // a side of the arrowhead's V
};

// The arc an arrowhead's wing belongs to: its tail's point, then its head's.
struct ArcEnds {
  int tailX = 0, tailY = 0, headX = 0, headY = 0;
  bool operator==(const ArcEnds&) const = default;
};

// Where text stands against its point, across and down, numbered as SetTextJustify takes them.
enum class TextAcross : uint8_t { Left, Centre, Right };
enum class TextDown : uint8_t { Bottom, Centre, Top };
struct Justify {
  TextAcross across = TextAcross::Left;
  TextDown down = TextDown::Top;
  bool operator==(const Justify&) const = default;
};

// One call of the display list: its integer arguments in order (unused ones 0), its text, for a
// line what it stands for, and for a wing the arc it belongs to.
struct Call {
  Op op{};
  std::array<int, 5> args{};
  std::string text{};
  Role role = Role::Plain;
  ArcEnds arc{};
  bool operator==(const Call&) const = default;
};
// "Line(1, 2, 3, 4)", "Line(1, 2, 3, 4) Arc", "Line(1, 2, 3, 4) Wing of 5, 6 -> 7, 8"
std::ostream& operator<<(std::ostream& out, const Call& call);

// The settings calls draw with, at their values in a new picture.
struct Pens {
  uint8_t colour = 15;  // lines, outlines and text
  uint8_t fill = 15;    // the inside of pie slices
  Justify justify{};
  uint8_t background = 0;  // the colour that colour 0 shows as
  bool operator==(const Pens&) const = default;
};

// The pens after `call`: InitGraph sets them to a new picture's, a setting call changes its
// setting, a drawing call leaves them.
void TakeSetting(Pens& pens, const Call& call);

struct Graphics {
  std::vector<Call> calls;
  // The colour index of every pixel, row by row.
  std::vector<uint8_t> pixels = std::vector<uint8_t>(Width * Height);
  Pens pens{};

  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y * Width + x)]; }
};

// A new picture: the display list begun anew, every pixel colour 0, the settings at their defaults;
// `directory` (where drivers would lie) is not used.
void InitGraph(Graphics& graphics, int& driver, int& mode, std::string_view directory);
int GetMaxX(const Graphics& graphics);
int GetMaxY(const Graphics& graphics);
// Colour 0 shows as `colour` from now on, already drawn pixels too.
void SetBkColor(Graphics& graphics, int colour);
void SetColor(Graphics& graphics, int colour);
// Both end points included; the parts off the screen are clipped; `role` and a wing's `arc` are
// kept in the list.
void Line(Graphics& graphics, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
          Role role = Role::Plain, ArcEnds arc = {});
void SetFillStyle(Graphics& graphics, int pattern, int colour);  // every pattern fills solid
// The whole disc of radius r around (x, y) (pixels are square), filled with the fill colour and
// outlined in the current colour. The angles are kept in the display list; whole discs are drawn.
void PieSlice(Graphics& graphics, int16_t x, int16_t y, int startAngle, int endAngle, int radius);
void SetTextJustify(Graphics& graphics, TextAcross horizontal, TextDown vertical);
// Text in the 8 x 8 font, placed by the justification; only the glyphs' pixels are painted.
void OutTextXY(Graphics& graphics, int16_t x, int16_t y, std::string_view text);
void CloseGraph(Graphics& graphics);

// The 8 x 8 font: row 0 on top, bit 7 the leftmost pixel. Digits, '-' and '.'; others are blank.
inline constexpr int GlyphSize = 8;
const std::array<uint8_t, GlyphSize>& Glyph(char c);

using console::Rgb;
// The standard 16 colours.
inline constexpr const std::array<Rgb, 16>& Palette = console::PcPalette;

// The colours as the picture shows them: entry 0 is the background colour.
std::array<Rgb, 16> ShownPalette(const Graphics& graphics);
Rgb PixelRgb(const Graphics& graphics, int x, int y);

}  // namespace picture
