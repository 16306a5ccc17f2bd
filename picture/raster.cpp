#include "picture/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "picture/round.h"

namespace picture {
namespace {

// ---- Pixels ----

void Plot(Canvas& canvas, int x, int y, int colour) {
  if (x < 0 || x >= canvas.width || y < 0 || y >= canvas.height) return;
  canvas.pixels[static_cast<size_t>(y * canvas.width + x)] = static_cast<uint8_t>(colour & 15);
}

// A square of pen x pen pixels around the point; an even pen reaches one further right and down.
void Stamp(Canvas& canvas, int x, int y, int colour, int pen) {
  const int from = -(pen - 1) / 2;
  for (int dy = from; dy < from + pen; ++dy) {
    for (int dx = from; dx < from + pen; ++dx) Plot(canvas, x + dx, y + dy, colour);
  }
}

// The midpoint circle, eight octants at a time.
void OutlineCircle(Canvas& canvas, int cx, int cy, int r, int colour, int pen) {
  int x = r, y = 0, error = 1 - r;
  while (y <= x) {
    for (auto [px, py] :
         {std::pair{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}}) {
      Stamp(canvas, cx + px, cy + py, colour, pen);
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

// Calls every font pixel of the text's glyphs with its top left corner.
template <typename Visit>
void ForEachFontPixel(int left, int top, std::string_view text, int size, Visit visit) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto& rows = Glyph(text[i]);
    const int glyphLeft = left + GlyphSize * size * static_cast<int>(i);
    for (int row = 0; row < GlyphSize; ++row) {
      for (int column = 0; column < GlyphSize; ++column) {
        if (rows[static_cast<size_t>(row)] & 0x80 >> column) {
          visit(glyphLeft + column * size, top + row * size);
        }
      }
    }
  }
}

// ---- The display list at another size ----

struct Scale {
  double x = 1, y = 1;
  double both = 1;  // the smaller of the two: for discs, pens and the font
  int pen = 1;
  int font = 1;

  Scale(int width, int height)
      : x(width / static_cast<double>(Width)),
        y(height / static_cast<double>(Height)),
        both(std::min(x, y)),
        pen(std::max(1, static_cast<int>(Round(both)))),
        font(std::max(1, static_cast<int>(std::floor(both)))) {}

  // The centre of a 640 x 480 pixel maps onto the centre of the pixel drawn for it.
  double X(int x0) const { return (x0 + 0.5) * x - 0.5; }
  double Y(int y0) const { return (y0 + 0.5) * y - 0.5; }
};

int ToPixel(double value) { return static_cast<int>(Round(value)); }

// The smallest disc radius that keeps every ink pixel of the text, placed on the disc's centre,
// at least one font pixel inside the outline.
int RadiusHolding(std::string_view text, int justifyH, int justifyV, int size) {
  const int width = GlyphSize * size * static_cast<int>(text.size());
  int farthest = 0;
  ForEachFontPixel(TextLeft(justifyH, 0, width), TextTop(justifyV, 0, GlyphSize * size), text, size,
                   [&](int x, int y) {
                     for (int dx : {x, x + size - 1}) {
                       for (int dy : {y, y + size - 1})
                         farthest = std::max(farthest, dx * dx + dy * dy);
                     }
                   });
  if (farthest == 0) return 0;
  int inner = 0;
  while (inner * inner + inner < farthest) ++inner;
  return inner + size + 1;
}

// What the display list asks of discs at this scale: the radius every disc holds at least, and
// the radius asked for at each disc's centre.
struct Discs {
  int least = 0;
  std::map<std::pair<int, int>, int> radiusAt;
};

Discs DiscsOf(std::span<const Call> calls, const Scale& scale) {
  Discs discs;
  int justifyH = 0, justifyV = 2;
  for (const Call& call : calls) {
    if (call.op == Op::InitGraph) justifyH = 0, justifyV = 2;
    if (call.op == Op::SetTextJustify) justifyH = call.args[0], justifyV = call.args[1];
    if (call.op == Op::OutTextXY)
      discs.least = std::max(discs.least, RadiusHolding(call.text, justifyH, justifyV, scale.font));
    if (call.op == Op::PieSlice) discs.radiusAt[{call.args[0], call.args[1]}] = call.args[4];
  }
  return discs;
}

int DiscRadius(const Discs& discs, const Scale& scale, int radius) {
  return std::max(ToPixel(radius * scale.both), discs.least);
}

// The state the replay draws with, as the graphics layer keeps it.
struct Pens {
  int colour = 15;
  int fill = 15;
  int justifyH = 0;
  int justifyV = 2;
};

class Replay {
 public:
  Replay(std::span<const Call> calls, Canvas& canvas)
      : calls_(calls),
        canvas_(canvas),
        scale_(canvas.width, canvas.height),
        discs_(DiscsOf(calls, scale_)) {}

  void Run() {
    for (const Call& call : calls_) Draw(call);
  }

 private:
  void Draw(const Call& call) {
    const auto& a = call.args;
    switch (call.op) {
      case Op::InitGraph:
        std::fill(canvas_.pixels.begin(), canvas_.pixels.end(), uint8_t{0});
        pens_ = {};
        break;
      case Op::SetColor: pens_.colour = a[0]; break;
      case Op::SetFillStyle: pens_.fill = a[1]; break;
      case Op::SetTextJustify: pens_.justifyH = a[0], pens_.justifyV = a[1]; break;
      case Op::Line: Line(call); break;
      case Op::PieSlice:
        RasterDisc(canvas_, ToPixel(scale_.X(a[0])), ToPixel(scale_.Y(a[1])),
                   DiscRadius(discs_, scale_, a[4]), pens_.fill, pens_.colour, scale_.pen);
        break;
      case Op::OutTextXY: Text(call); break;
      case Op::SetBkColor:
      case Op::CloseGraph: break;
    }
  }

  void Line(const Call& call) {
    const auto& a = call.args;
    if (call.role == Role::ArcBack) head_ = {a[0], a[1]}, tail_ = {a[2], a[3]};
    const auto [dx, dy] = call.role == Role::Wing ? WingShift() : std::pair{0.0, 0.0};
    RasterLine(canvas_, ToPixel(scale_.X(a[0]) + dx), ToPixel(scale_.Y(a[1]) + dy),
               ToPixel(scale_.X(a[2]) + dx), ToPixel(scale_.Y(a[3]) + dy), pens_.colour,
               scale_.pen);
  }

  // A wing moves from the head towards the tail by as much as the head's disc grew beyond its
  // scaled radius, so that the arrowhead stays as far outside the disc as in the 640 x 480 picture.
  std::pair<double, double> WingShift() const {
    const auto disc = discs_.radiusAt.find(head_);
    if (disc == discs_.radiusAt.end()) return {0, 0};
    const int grown =
        DiscRadius(discs_, scale_, disc->second) - ToPixel(disc->second * scale_.both);
    const double dx = (tail_.first - head_.first) * scale_.x,
                 dy = (tail_.second - head_.second) * scale_.y;
    const double length = std::hypot(dx, dy);
    if (grown == 0 || length == 0) return {0, 0};
    return {grown * dx / length, grown * dy / length};
  }

  void Text(const Call& call) {
    const int size = scale_.font;
    const int width = GlyphSize * size * static_cast<int>(call.text.size());
    RasterText(canvas_, TextLeft(pens_.justifyH, ToPixel(scale_.X(call.args[0])), width),
               TextTop(pens_.justifyV, ToPixel(scale_.Y(call.args[1])), GlyphSize * size),
               call.text, pens_.colour, size);
  }

  std::span<const Call> calls_;
  Canvas& canvas_;
  Scale scale_;
  Discs discs_;
  Pens pens_;
  std::pair<int, int> head_, tail_;  // of the arc whose arrowhead is being drawn
};

}  // namespace

void RasterLine(Canvas& canvas, int x1, int y1, int x2, int y2, int colour, int pen) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Stamp(canvas, x1, y1, colour, pen);
    if (x1 == x2 && y1 == y2) return;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x1 += sx;
    if (twice <= dx) error += dx, y1 += sy;
  }
}

// The fill takes every pixel with dx² + dy² <= r² + r.
void RasterDisc(Canvas& canvas, int cx, int cy, int r, int fill, int outline, int pen) {
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      if (dx * dx + dy * dy <= r * r + r) Plot(canvas, cx + dx, cy + dy, fill);
    }
  }
  OutlineCircle(canvas, cx, cy, r, outline, pen);
}

void RasterText(Canvas& canvas, int left, int top, std::string_view text, int colour, int size) {
  ForEachFontPixel(left, top, text, size, [&](int x, int y) {
    for (int dy = 0; dy < size; ++dy) {
      for (int dx = 0; dx < size; ++dx) Plot(canvas, x + dx, y + dy, colour);
    }
  });
}

int TextLeft(int justify, int x, int width) {
  switch (justify) {
    case 1: return x - width / 2;
    case 2: return x - width + 1;
    default: return x;
  }
}

int TextTop(int justify, int y, int height) {
  switch (justify) {
    case 0: return y - height + 1;
    case 1: return y - height / 2;
    default: return y;
  }
}

std::vector<uint8_t> Rasterise(std::span<const Call> calls, int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(std::max(width, 0)) *
                              static_cast<size_t>(std::max(height, 0)));
  Canvas canvas{width, height, pixels};
  Replay(calls, canvas).Run();
  return pixels;
}

}  // namespace picture
