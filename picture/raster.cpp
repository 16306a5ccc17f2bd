#include "picture/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "picture/line_walk.h"
#include "picture/round.h"
#include "picture/shapes.h"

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

// The same square by its top left corner.
void Square(Canvas& canvas, int left, int top, int colour, int pen) {
  Stamp(canvas, left + (pen - 1) / 2, top + (pen - 1) / 2, colour, pen);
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

int ToPixel(double value) { return static_cast<int>(Round(value)); }

// ---- Text ----

int TextWidth(std::string_view text) { return GlyphSize * static_cast<int>(text.size()); }

// Whether the font pixel at (column, row) of the text's cells is ink.
bool InkAt(std::string_view text, int column, int row) {
  if (column < 0 || row < 0 || row >= GlyphSize || column >= TextWidth(text)) return false;
  const auto& rows = Glyph(text[static_cast<size_t>(column / GlyphSize)]);
  return (rows[static_cast<size_t>(row)] & 0x80 >> column % GlyphSize) != 0;
}

// Calls every ink font pixel of the text by its column and row in the text's cells.
template <typename Visit>
void ForEachInk(std::string_view text, Visit visit) {
  for (int row = 0; row < GlyphSize; ++row) {
    for (int column = 0; column < TextWidth(text); ++column) {
      if (InkAt(text, column, row)) visit(column, row);
    }
  }
}

// A diagonal stroke between the pen's squares with top left corners (x1, y1) and (x2, y2), the
// second lower: every row and every column strictly between the squares gets a run a pen long,
// centred on the line between their centres. Squares that touch at a corner get nothing, as the
// glyph's own pixels do, and the corners beside the diagonal stay empty.
void DiagonalStroke(Canvas& canvas, int x1, int y1, int x2, int y2, int colour, int pen) {
  const double centreX = x1 + pen / 2.0, centreY = y1 + pen / 2.0;
  const double slope = (x2 - x1) / static_cast<double>(y2 - y1);
  const auto run = [&](double middle) {
    return std::pair{ToPixel(middle - pen / 2.0), ToPixel(middle + pen / 2.0)};
  };
  for (int y = y1 + pen; y < y2; ++y) {
    const auto [from, to] = run(centreX + (y + 0.5 - centreY) * slope);
    for (int x = from; x < to; ++x) Plot(canvas, x, y, colour);
  }
  const int left = std::min(x1, x2) + pen, right = std::max(x1, x2);
  for (int x = left; x < right; ++x) {
    const auto [from, to] = run(centreY + (x + 0.5 - centreX) / slope);
    for (int y = from; y < to; ++y) Plot(canvas, x, y, colour);
  }
}

// Where text of `width` x `height` pixels begins for its point, by the justification.
int TextLeft(TextAcross across, int x, int width) {
  switch (across) {
    case TextAcross::Left: return x;
    case TextAcross::Centre: return x - width / 2;
    case TextAcross::Right: return x - width + 1;
  }
  return x;
}

int TextTop(TextDown down, int y, int height) {
  switch (down) {
    case TextDown::Bottom: return y - height + 1;
    case TextDown::Centre: return y - height / 2;
    case TextDown::Top: return y;
  }
  return y;
}

// Where the text's font pixels lie for its justification: the offset of its cells' top left from
// the point, in font pixels.
std::pair<int, int> TextOrigin(std::string_view text, Justify justify) {
  return {TextLeft(justify.across, 0, TextWidth(text)), TextTop(justify.down, 0, GlyphSize)};
}

// A text's ink at a font size: the box of its ink font pixels (columns and rows of the text's
// cells), and that box grown by the font's size, in pixels from the text's point. The box's
// centre keeps its distance from the point scaled, so that text centred on a point stays
// centred on it.
struct InkBox {
  int column = 0, row = 0, columns = 0, rows = 0;
  int left = 0, top = 0, width = 0, height = 0;
  int pen = 1;

  // The top left of the pen's square for the font pixel at (column, row): each font pixel has an
  // equal share of the box, and its square covers the middle of that share.
  std::pair<int, int> At(int atColumn, int atRow) const {
    const auto place = [&](int index, int count, int pixels) {
      const double middle = (index + 0.5) * pixels / count;
      return static_cast<int>(std::floor(middle - pen / 2.0 + 0.5));
    };
    return {left + place(atColumn - column, columns, width),
            top + place(atRow - row, rows, height)};
  }
};

InkBox InkBoxOf(std::string_view text, Justify justify, const Font& font) {
  int first = TextWidth(text), last = -1, top = GlyphSize, bottom = -1;
  ForEachInk(text, [&](int column, int row) {
    first = std::min(first, column), last = std::max(last, column);
    top = std::min(top, row), bottom = std::max(bottom, row);
  });
  if (last < 0) return {};
  InkBox box{first, top, last - first + 1, bottom - top + 1, 0, 0, 0, 0, font.pen};
  box.width = ToPixel(box.columns * font.size);
  box.height = ToPixel(box.rows * font.size);
  const auto [left, cellTop] = TextOrigin(text, justify);
  // Measured from the centre of the point's pixel, 640 x 480 font pixels apart.
  const auto start = [&](int offset, int count, int pixels) {
    return ToPixel(0.5 + (offset + count / 2.0 - 0.5) * font.size - pixels / 2.0);
  };
  box.left = start(left + first, box.columns, box.width);
  box.top = start(cellTop + top, box.rows, box.height);
  return box;
}

// ---- The display list at another size ----

// Where the screen's density is known, the least a label's ink is high and a line is wide, in
// CSS pixels: a vertex number stays legible and an arc visible on a phone's screen.
constexpr int LegibleDigitHeight = 9;
constexpr int VisibleLineWidth = 1;
constexpr int DigitInkRows = 7;

// The font's size: the scale, at least 1, and where the density is known large enough for a
// digit's ink of LegibleDigitHeight CSS pixels.
double FontSize(double both, double density) {
  const double legible = std::ceil(LegibleDigitHeight * density) / DigitInkRows;
  return std::max({1.0, both, legible});
}

Font FontOf(double size) { return {size, std::max(1, ToPixel(size))}; }

struct Scale {
  double x = 1, y = 1;
  double both = 1;  // the smaller of the two: for discs, pens and the font
  int pen = 1;
  Font font;
  // How far the vertices keep their distance from the picture's centre, across and down.
  double squeezeX = 1, squeezeY = 1;

  Scale(int width, int height, double density)
      : x(width / static_cast<double>(Width)),
        y(height / static_cast<double>(Height)),
        both(std::min(x, y)),
        pen(std::max({1, ToPixel(both), static_cast<int>(std::ceil(VisibleLineWidth * density))})),
        font(FontOf(FontSize(both, density))) {}

  // The centre of a 640 x 480 pixel maps onto the centre of the pixel drawn for it.
  double X(int x0) const { return (x0 + 0.5) * x - 0.5; }
  double Y(int y0) const { return (y0 + 0.5) * y - 0.5; }
  // A vertex's point, moved towards the picture's centre where discs would cross an edge.
  double VertexX(int x0) const { return Squeezed(X(x0), X(CentreX), squeezeX); }
  double VertexY(int y0) const { return Squeezed(Y(y0), Y(CentreY), squeezeY); }

  static constexpr int CentreX = (Width - 1) / 2, CentreY = (Height - 1) / 2;
  static double Squeezed(double at, double centre, double squeeze) {
    return squeeze == 1 ? at : centre + (at - centre) * squeeze;
  }
};

// The smallest disc radius that keeps every ink pixel of the text, placed on the disc's centre,
// at least a pen's width and a pixel inside the outline.
int RadiusHolding(std::string_view text, Justify justify, const Font& font) {
  const InkBox box = InkBoxOf(text, justify, font);
  int farthest = 0;
  ForEachInk(text, [&](int column, int row) {
    const auto [x, y] = box.At(column, row);
    for (int dx : {x, x + font.pen - 1}) {
      for (int dy : {y, y + font.pen - 1}) farthest = std::max(farthest, dx * dx + dy * dy);
    }
  });
  if (farthest == 0) return 0;
  int inner = 0;
  while (inner * inner + inner < farthest) ++inner;
  return inner + font.pen + 1;
}

// What the display list asks of discs at this scale: the radius every disc holds at least, and
// the radius asked for at each disc's centre.
struct Discs {
  int least = 0;
  std::map<std::pair<int, int>, int> radiusAt;
};

Discs DiscsOf(std::span<const Shape> shapes, const Scale& scale) {
  Discs discs;
  for (const Shape& shape : shapes) {
    if (const auto* label = std::get_if<Label>(&shape))
      discs.least = std::max(discs.least, RadiusHolding(label->text, label->justify, scale.font));
    if (const auto* disc = std::get_if<Disc>(&shape))
      discs.radiusAt[{disc->x, disc->y}] = disc->radius;
  }
  return discs;
}

int DiscRadius(const Discs& discs, const Scale& scale, int radius) {
  return std::max(ToPixel(radius * scale.both), discs.least);
}

// The factor that brings a disc at `at` along an axis of `length` pixels close enough to the
// centre for a pixel of ground between its outline and either edge; 1 when it is already.
double SqueezeFor(double at, double centre, int reach, int pen, int length) {
  const int before = reach + (pen - 1) / 2, after = reach + pen / 2;
  const int drawn = ToPixel(at);
  if (drawn - before >= 1 && drawn + after <= length - 2) return 1;
  // Half a pixel to spare for the rounding of the moved point.
  if (at > centre) return (length - 2.5 - after - centre) / (at - centre);
  if (at < centre) return (centre - before - 1.5) / (centre - at);
  return 1;
}

void SqueezeToFit(std::span<const Shape> shapes, const Discs& discs, Scale& scale, int width,
                  int height) {
  for (const Shape& shape : shapes) {
    const auto* disc = std::get_if<Disc>(&shape);
    if (disc == nullptr) continue;
    const int reach = DiscRadius(discs, scale, disc->radius);
    scale.squeezeX = std::min(scale.squeezeX, SqueezeFor(scale.X(disc->x), scale.X(Scale::CentreX),
                                                         reach, scale.pen, width));
    scale.squeezeY = std::min(scale.squeezeY, SqueezeFor(scale.Y(disc->y), scale.Y(Scale::CentreY),
                                                         reach, scale.pen, height));
  }
}

class Replay {
 public:
  Replay(std::span<const Call> calls, Canvas& canvas, double density)
      : shapes_(ShapesOf(calls)),
        canvas_(canvas),
        scale_(canvas.width, canvas.height, density),
        discs_(DiscsOf(shapes_, scale_)) {
    SqueezeToFit(shapes_, discs_, scale_, canvas.width, canvas.height);
  }

  void Run() {
    for (const Shape& shape : shapes_) std::visit([this](const auto& s) { Draw(s); }, shape);
  }

 private:
  int X(int x0) const { return ToPixel(scale_.VertexX(x0)); }
  int Y(int y0) const { return ToPixel(scale_.VertexY(y0)); }

  void Draw(const Disc& disc) {
    RasterDisc(canvas_, X(disc.x), Y(disc.y), DiscRadius(discs_, scale_, disc.radius), disc.fill,
               disc.outline, scale_.pen);
  }

  void Draw(const Label& label) {
    RasterText(canvas_, X(label.x), Y(label.y), label.justify, label.text, label.colour,
               scale_.font);
  }

  void Draw(const Stroke& stroke) {
    if (stroke.role != Role::Wing) {
      RasterLine(canvas_, X(stroke.x1), Y(stroke.y1), X(stroke.x2), Y(stroke.y2), stroke.colour,
                 scale_.pen);
      return;
    }
    // A wing keeps its place beside its head, wherever the head moved.
    const ArcEnds& arc = stroke.arc;
    const std::pair<double, double> shift = WingShift(arc);
    const double headX = scale_.VertexX(arc.headX) + shift.first;
    const double headY = scale_.VertexY(arc.headY) + shift.second;
    const auto x = [&](int x0) { return ToPixel(headX + (x0 - arc.headX) * scale_.x); };
    const auto y = [&](int y0) { return ToPixel(headY + (y0 - arc.headY) * scale_.y); };
    RasterLine(canvas_, x(stroke.x1), y(stroke.y1), x(stroke.x2), y(stroke.y2), stroke.colour,
               scale_.pen);
  }

  // A wing moves from the head towards the tail by as much as the head's disc grew beyond its
  // scaled radius, so that the arrowhead stays as far outside the disc as in the 640 x 480 picture.
  std::pair<double, double> WingShift(const ArcEnds& arc) const {
    const auto disc = discs_.radiusAt.find({arc.headX, arc.headY});
    if (disc == discs_.radiusAt.end()) return {0, 0};
    const int grown =
        DiscRadius(discs_, scale_, disc->second) - ToPixel(disc->second * scale_.both);
    const double dx = (arc.tailX - arc.headX) * scale_.x, dy = (arc.tailY - arc.headY) * scale_.y;
    const double length = std::hypot(dx, dy);
    if (grown == 0 || length == 0) return {0, 0};
    return {grown * dx / length, grown * dy / length};
  }

  std::vector<Shape> shapes_;
  Canvas& canvas_;
  Scale scale_;
  Discs discs_;
};

}  // namespace

// The colour and pen go by value: a pixel's store may alias whatever is read by reference.
void RasterLine(Canvas& canvas, int x1, int y1, int x2, int y2, int colour, int pen) {
  WalkLine(x1, y1, x2, y2, [&canvas, colour, pen](int x, int y) {
    Stamp(canvas, x, y, colour, pen);
    return false;
  });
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

void RasterText(Canvas& canvas, int x, int y, Justify justify, std::string_view text, int colour,
                const Font& font) {
  const InkBox box = InkBoxOf(text, justify, font);
  const auto at = [&](int column, int row) {
    const auto [dx, dy] = box.At(column, row);
    return std::pair{x + dx, y + dy};
  };
  ForEachInk(text, [&](int column, int row) {
    const auto [x1, y1] = at(column, row);
    for (auto [right, down] : {std::pair{1, 0}, {0, 1}}) {
      if (!InkAt(text, column + right, row + down)) continue;
      const auto [x2, y2] = at(column + right, row + down);
      WalkLine(x1, y1, x2, y2, [&](int px, int py) {
        Square(canvas, px, py, colour, font.pen);
        return false;
      });
    }
    for (int side : {-1, 1}) {
      if (InkAt(text, column + side, row + 1) && !InkAt(text, column + side, row) &&
          !InkAt(text, column, row + 1)) {
        const auto [x2, y2] = at(column + side, row + 1);
        DiagonalStroke(canvas, x1, y1, x2, y2, colour, font.pen);
      }
    }
    Square(canvas, x1, y1, colour, font.pen);
  });
}

std::vector<uint8_t> Rasterise(std::span<const Call> calls, int width, int height, double density) {
  std::vector<uint8_t> pixels(static_cast<size_t>(std::max(width, 0)) *
                              static_cast<size_t>(std::max(height, 0)));
  Canvas canvas{width, height, pixels};
  Replay(calls, canvas, density).Run();
  return pixels;
}

}  // namespace picture
