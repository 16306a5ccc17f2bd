#include "picture/graphics.h"

#include <algorithm>
#include <ostream>

#include "picture/raster.h"

namespace picture {
namespace {

// ---- The font ----

// A glyph's ink is 5 x 7 pixels at columns 2..6 and rows 1..7 of its 8 x 8 cell, so that a
// one-character label centred on a point has its ink centred on that point exactly.
constexpr std::array<uint8_t, GlyphSize> Ink(const char (&art)[36]) {
  // Rows and columns that the art doesn't cover stay 0, which gives the empty margin around the
  // ink.
  std::array<uint8_t, GlyphSize> rows{};
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 5; ++column) {
      if (art[row * 5 + column] != '#') continue;
      // Bit 7 is the cell's leftmost pixel, so 0x20 is column 2 and 0x20 >> 4 is column 6. The row
      // "#...#" becomes 0x20 | 0x02 = 0x22.
      rows[row + 1] = static_cast<uint8_t>(rows[row + 1] | 0x20 >> column);
    }
  }
  return rows;
}

// Indexed by the digit's value, so the order of the entries matters.
constexpr std::array<std::array<uint8_t, GlyphSize>, 10> Digits{{
    Ink(".###."
        "#...#"
        "#...#"
        "#...#"
        "#...#"
        "#...#"
        ".###."),
    Ink("..#.."
        ".##.."
        "#.#.."
        "..#.."
        "..#.."
        "..#.."
        "#####"),
    Ink(".###."
        "#...#"
        "....#"
        "...#."
        "..#.."
        ".#..."
        "#####"),
    Ink(".###."
        "#...#"
        "....#"
        "..##."
        "....#"
        "#...#"
        ".###."),
    Ink("...#."
        "..##."
        ".#.#."
        "#..#."
        "#####"
        "...#."
        "...#."),
    Ink("#####"
        "#...."
        "####."
        "....#"
        "....#"
        "#...#"
        ".###."),
    Ink("..##."
        ".#..."
        "#...."
        "####."
        "#...#"
        "#...#"
        ".###."),
    Ink("#####"
        "....#"
        "...#."
        "..#.."
        ".#..."
        ".#..."
        ".#..."),
    Ink(".###."
        "#...#"
        "#...#"
        ".###."
        "#...#"
        "#...#"
        ".###."),
    Ink(".###."
        "#...#"
        "#...#"
        ".####"
        "....#"
        "...#."
        ".##.."),
}};

constexpr std::array<uint8_t, GlyphSize> Minus =
    Ink("....."
        "....."
        "....."
        "#####"
        "....."
        "....."
        ".....");
constexpr std::array<uint8_t, GlyphSize> Dot =
    Ink("....."
        "....."
        "....."
        "....."
        "....."
        "....."
        "..#..");
constexpr std::array<uint8_t, GlyphSize> Blank{};

// ---- Drawing ----

Canvas CanvasOf(Graphics& graphics) { return {Width, Height, graphics.pixels}; }

void Record(Graphics& graphics, Op op, std::array<int, 5> args = {}, std::string_view text = {},
            Role role = Role::Plain, ArcEnds arc = {}) {
  graphics.calls.push_back(Call{op, args, std::string(text), role, arc});
  TakeSetting(graphics.pens, graphics.calls.back());
}

// SetTextJustify's numbers; any other is the default's side.
TextAcross AcrossOf(int number) {
  return number == 1 ? TextAcross::Centre : number == 2 ? TextAcross::Right : TextAcross::Left;
}
TextDown DownOf(int number) {
  return number == 0 ? TextDown::Bottom : number == 1 ? TextDown::Centre : TextDown::Top;
}

uint8_t ColourOf(int number) { return static_cast<uint8_t>(number & 15); }

const char* Name(Role role) {
  // The names carry their own leading space, so a plain line prints nothing after its bracket.
  switch (role) {
    case Role::Plain: return "";
    case Role::Arc: return " Arc";
    case Role::ArcBack: return " ArcBack";
    case Role::Wing: return " Wing";
  }
  return " ?";
}

const char* Name(Op op) {
  switch (op) {
    case Op::InitGraph: return "InitGraph";
    case Op::SetBkColor: return "SetBkColor";
    case Op::SetColor: return "SetColor";
    case Op::Line: return "Line";
    case Op::SetFillStyle: return "SetFillStyle";
    case Op::PieSlice: return "PieSlice";
    case Op::SetTextJustify: return "SetTextJustify";
    case Op::OutTextXY: return "OutTextXY";
    case Op::CloseGraph: return "CloseGraph";
  }
  return "?";
}

// How many entries of `args` are printed; the text of InitGraph and OutTextXY is written
// separately. It must match what each function passes to Record.
int ArgumentCount(Op op) {
  switch (op) {
    case Op::Line: return 4;
    case Op::PieSlice: return 5;
    case Op::SetFillStyle:
    case Op::SetTextJustify:
    case Op::OutTextXY: return 2;
    case Op::InitGraph:
    case Op::SetBkColor:
    case Op::SetColor: return 1;
    case Op::CloseGraph: return 0;
  }
  return 0;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Call& call) {
  out << Name(call.op) << '(';
  for (int i = 0; i < ArgumentCount(call.op); ++i) {
    out << (i ? ", " : "") << call.args[static_cast<size_t>(i)];
  }
  if (call.op == Op::InitGraph || call.op == Op::OutTextXY) out << ", \"" << call.text << '"';
  out << ')' << Name(call.role);
  if (call.role != Role::Wing) return out;
  const ArcEnds& arc = call.arc;
  return out << " of " << arc.tailX << ", " << arc.tailY << " -> " << arc.headX << ", "
             << arc.headY;
}

void TakeSetting(Pens& pens, const Call& call) {
  const auto& a = call.args;
  switch (call.op) {
    case Op::InitGraph: pens = {}; break;
    case Op::SetBkColor: pens.background = ColourOf(a[0]); break;
    case Op::SetColor: pens.colour = ColourOf(a[0]); break;
    case Op::SetFillStyle: pens.fill = ColourOf(a[1]); break;
    case Op::SetTextJustify: pens.justify = {AcrossOf(a[0]), DownOf(a[1])}; break;
    case Op::Line:
    case Op::PieSlice:
    case Op::OutTextXY:
    case Op::CloseGraph: break;
  }
}

// The tables live as long as the program, so the returned reference stays valid. A character
// without a glyph has no ink but still takes up an 8-pixel cell.
const std::array<uint8_t, GlyphSize>& Glyph(char c) {
  if (c >= '0' && c <= '9') return Digits[static_cast<size_t>(c - '0')];
  if (c == '-') return Minus;
  if (c == '.') return Dot;
  return Blank;
}

void InitGraph(Graphics& graphics, int& driver, int& mode, std::string_view directory) {
  graphics.calls.clear();
  Record(graphics, Op::InitGraph, {driver}, directory);
  driver = Vga16;
  mode = Mode640x480;
  std::fill(graphics.pixels.begin(), graphics.pixels.end(), uint8_t{0});
}

// The last valid coordinates, 639 and 479, not the sizes. Halved as integers they give the centre
// (319, 239).
int GetMaxX(const Graphics&) { return Width - 1; }
int GetMaxY(const Graphics&) { return Height - 1; }

void SetBkColor(Graphics& graphics, int colour) { Record(graphics, Op::SetBkColor, {colour}); }

void SetColor(Graphics& graphics, int colour) { Record(graphics, Op::SetColor, {colour}); }

void Line(Graphics& graphics, int16_t x1, int16_t y1, int16_t x2, int16_t y2, Role role,
          ArcEnds arc) {
  Record(graphics, Op::Line, {x1, y1, x2, y2}, {}, role, arc);
  Canvas canvas = CanvasOf(graphics);
  RasterLine(canvas, x1, y1, x2, y2, graphics.pens.colour, 1);
}

void SetFillStyle(Graphics& graphics, int pattern, int colour) {
  Record(graphics, Op::SetFillStyle, {pattern, colour});
}

void PieSlice(Graphics& graphics, int16_t x, int16_t y, int startAngle, int endAngle, int radius) {
  Record(graphics, Op::PieSlice, {x, y, startAngle, endAngle, radius});
  Canvas canvas = CanvasOf(graphics);
  RasterDisc(canvas, x, y, radius, graphics.pens.fill, graphics.pens.colour, 1);
}

void SetTextJustify(Graphics& graphics, TextAcross horizontal, TextDown vertical) {
  Record(graphics, Op::SetTextJustify, {static_cast<int>(horizontal), static_cast<int>(vertical)});
}

void OutTextXY(Graphics& graphics, int16_t x, int16_t y, std::string_view text) {
  Record(graphics, Op::OutTextXY, {x, y}, text);
  Canvas canvas = CanvasOf(graphics);
  RasterText(canvas, x, y, graphics.pens.justify, text, graphics.pens.colour);
}

// The pixels and the list are left as they are, so the finished picture can still be read.
void CloseGraph(Graphics& graphics) { Record(graphics, Op::CloseGraph); }

std::array<Rgb, 16> ShownPalette(const Graphics& graphics) {
  std::array<Rgb, 16> shown = Palette;
  shown[0] = Palette[graphics.pens.background];
  return shown;
}

Rgb PixelRgb(const Graphics& graphics, int x, int y) {
  const uint8_t index = graphics.At(x, y);
  return Palette[index == 0 ? graphics.pens.background : index];
}

}  // namespace picture
