#include "picture/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <utility>

namespace picture {
namespace {

// ---- The font ----

// A glyph's ink is 5 x 7 pixels at columns 2..6 and rows 1..7 of its 8 x 8 cell, so that a
// one-character label centred on a point has its ink centred on that point exactly.
constexpr std::array<uint8_t, GlyphSize> Ink(const char (&art)[36]) {
  std::array<uint8_t, GlyphSize> rows{};
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 5; ++column) {
      if (art[row * 5 + column] != '#') continue;
      rows[row + 1] = static_cast<uint8_t>(rows[row + 1] | 0x20 >> column);
    }
  }
  return rows;
}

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

// ---- Pixels ----

void Plot(Graphics& graphics, int x, int y, int colour) {
  if (x < 0 || x >= Width || y < 0 || y >= Height) return;
  graphics.pixels[static_cast<size_t>(y * Width + x)] = static_cast<uint8_t>(colour & 15);
}

// Bresenham from the first point to the second, every point plotted (and clipped) on its own.
void RasterLine(Graphics& graphics, int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Plot(graphics, x1, y1, graphics.colour);
    if (x1 == x2 && y1 == y2) return;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x1 += sx;
    if (twice <= dx) error += dx, y1 += sy;
  }
}

// Every pixel within half a pixel beyond the radius: dx² + dy² <= r² + r.
void FillDisc(Graphics& graphics, int cx, int cy, int r) {
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      if (dx * dx + dy * dy <= r * r + r) Plot(graphics, cx + dx, cy + dy, graphics.fillColour);
    }
  }
}

// The midpoint circle, eight octants at a time.
void OutlineCircle(Graphics& graphics, int cx, int cy, int r) {
  int x = r, y = 0, error = 1 - r;
  while (y <= x) {
    for (auto [px, py] :
         {std::pair{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}}) {
      Plot(graphics, cx + px, cy + py, graphics.colour);
    }
    ++y;
    if (error < 0) {
      error += 2 * y + 1;
    } else {
      --x;
      error += 2 * (y - x) + 1;
    }
  }
}

int TextLeft(const Graphics& graphics, int x, int width) {
  switch (graphics.justifyH) {
    case 1: return x - width / 2;
    case 2: return x - width + 1;
    default: return x;
  }
}

int TextTop(const Graphics& graphics, int y) {
  switch (graphics.justifyV) {
    case 0: return y - GlyphSize + 1;
    case 1: return y - GlyphSize / 2;
    default: return y;
  }
}

void Record(Graphics& graphics, Op op, std::array<int, 5> args = {}, std::string_view text = {},
            Role role = Role::Plain) {
  graphics.calls.push_back(Call{op, args, std::string(text), role});
}

const char* Name(Role role) {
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
  return out << ')' << Name(call.role);
}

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
  graphics.colour = 15;
  graphics.fillColour = 15;
  graphics.justifyH = 0;
  graphics.justifyV = 2;
  graphics.background = 0;
}

int GetMaxX(const Graphics&) { return Width - 1; }
int GetMaxY(const Graphics&) { return Height - 1; }

void SetBkColor(Graphics& graphics, int colour) {
  Record(graphics, Op::SetBkColor, {colour});
  graphics.background = colour & 15;
}

void SetColor(Graphics& graphics, int colour) {
  Record(graphics, Op::SetColor, {colour});
  graphics.colour = colour & 15;
}

void Line(Graphics& graphics, int16_t x1, int16_t y1, int16_t x2, int16_t y2, Role role) {
  Record(graphics, Op::Line, {x1, y1, x2, y2}, {}, role);
  RasterLine(graphics, x1, y1, x2, y2);
}

void SetFillStyle(Graphics& graphics, int pattern, int colour) {
  Record(graphics, Op::SetFillStyle, {pattern, colour});
  graphics.fillColour = colour & 15;
}

void PieSlice(Graphics& graphics, int16_t x, int16_t y, int startAngle, int endAngle, int radius) {
  Record(graphics, Op::PieSlice, {x, y, startAngle, endAngle, radius});
  FillDisc(graphics, x, y, radius);
  OutlineCircle(graphics, x, y, radius);
}

void SetTextJustify(Graphics& graphics, int horizontal, int vertical) {
  Record(graphics, Op::SetTextJustify, {horizontal, vertical});
  graphics.justifyH = horizontal;
  graphics.justifyV = vertical;
}

void OutTextXY(Graphics& graphics, int16_t x, int16_t y, std::string_view text) {
  Record(graphics, Op::OutTextXY, {x, y}, text);
  const int left = TextLeft(graphics, x, GlyphSize * static_cast<int>(text.size()));
  const int top = TextTop(graphics, y);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto& rows = Glyph(text[i]);
    for (int row = 0; row < GlyphSize; ++row) {
      for (int column = 0; column < GlyphSize; ++column) {
        if (rows[static_cast<size_t>(row)] & 0x80 >> column) {
          Plot(graphics, left + GlyphSize * static_cast<int>(i) + column, top + row,
               graphics.colour);
        }
      }
    }
  }
}

void CloseGraph(Graphics& graphics) { Record(graphics, Op::CloseGraph); }

std::array<Rgb, 16> ShownPalette(const Graphics& graphics) {
  std::array<Rgb, 16> shown = Palette;
  shown[0] = Palette[static_cast<size_t>(graphics.background)];
  return shown;
}

Rgb PixelRgb(const Graphics& graphics, int x, int y) {
  const uint8_t index = graphics.At(x, y);
  return Palette[index == 0 ? static_cast<size_t>(graphics.background) : index];
}

}  // namespace picture
