#include "presentation/cell_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "picture/arrow.h"
#include "picture/line_walk.h"
#include "picture/shapes.h"

namespace presentation {
namespace {

// In cell widths: a centred label of three characters fits inside.
constexpr double MinDiscRadius = 1.8;

// ---- The shapes of the display list ----

using picture::Disc, picture::Label, picture::Role, picture::Stroke;

struct Shapes {
  std::vector<Stroke> strokes;
  std::vector<Disc> discs;
  std::vector<Label> labels;
};

// The display list's shapes by kind; the arrowhead's lines, finer than a cell, give way to the
// arc's direction arrow.
Shapes Collect(const picture::Graphics& graphics) {
  Shapes shapes;
  for (const picture::Shape& shape : picture::ShapesOf(graphics.calls)) {
    if (const auto* stroke = std::get_if<Stroke>(&shape)) {
      if (stroke->role != Role::ArcBack && stroke->role != Role::Wing)
        shapes.strokes.push_back(*stroke);
    } else if (const auto* disc = std::get_if<Disc>(&shape)) {
      shapes.discs.push_back(*disc);
    } else {
      shapes.labels.push_back(std::get<Label>(shape));
    }
  }
  return shapes;
}

// ---- Characters ----

// The direction from the first point to the second, counter-clockwise from the right
// (screen y grows downwards).
double Direction(int x1, int y1, int x2, int y2) { return std::atan2(y1 - y2, x2 - x1); }

// The nearest of `count` evenly spaced directions, 0 being the right.
size_t Sector(double angle, int count) {
  const long sector = std::lround(angle / (2 * std::numbers::pi / count));
  return static_cast<size_t>((sector % count + count) % count);
}

char32_t ArrowGlyph(double angle, CellGlyphs glyphs) {
  if (glyphs == CellGlyphs::Blocks) return U"►▲◄▼"[Sector(angle, 4)];
  return U"→↗↑↖←↙↓↘"[Sector(angle, 8)];
}

// Braille dot bits by column (0, 1) and row (0..3) within a cell.
constexpr uint8_t BrailleBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

// Half cells: bit 0 the top half, bit 1 the bottom one.
constexpr char32_t HalfBlock[4] = {U' ', U'▀', U'▄', U'█'};

// Box drawing for a line along a row or a column, and for both crossing.
constexpr char32_t AlongRow = U'─', AlongColumn = U'│', Crossing = U'┼';

char32_t BoxGlyph(const Stroke& stroke) {
  if (stroke.y1 == stroke.y2) return AlongRow;
  if (stroke.x1 == stroke.x2) return AlongColumn;
  return 0;
}

// ---- The canvas of the picture's area ----

enum class Kind : uint8_t { Blank, Dots, Box, Disc, HalfDisc, Arrow, Text };

struct WorkCell {
  Kind kind = Kind::Blank;
  uint8_t dots = 0;
  PictureCell cell{U' ', 0, 0};  // colour 0 shows as the background colour
};

class Canvas {
 public:
  Canvas(int width, int height, CellGlyphs glyphs, double cellAspect)
      : width_(width),
        height_(height),
        halfCell_(cellAspect / 2),
        glyphs_(glyphs),
        cells_(static_cast<size_t>(width * height)) {}

  void Draw(const Stroke& stroke);
  void Draw(const Disc& disc);
  void DrawArrow(const Stroke& arc);
  void Draw(const Label& label);
  const WorkCell& At(int column, int row) const {
    return cells_[static_cast<size_t>(row * width_ + column)];
  }

 private:
  // A picture point in cell widths across and in half cells down.
  double Across(int x) const { return (x + 0.5) * width_ / picture::Width; }
  double Down(int y) const { return (y + 0.5) * 2 * height_ / picture::Height; }
  int DotX(int x) const { return static_cast<int>(std::floor(2 * Across(x))); }
  int DotY(int y) const { return static_cast<int>(std::floor(2 * Down(y))); }
  bool Inside(int column, int row) const {
    return column >= 0 && column < width_ && row >= 0 && row < height_;
  }
  WorkCell& Cell(int column, int row) { return cells_[static_cast<size_t>(row * width_ + column)]; }
  void Dot(WorkCell& work, int x, int y, uint8_t colour) const;
  void Box(WorkCell& work, char32_t glyph, uint8_t colour) const;

  int width_, height_;
  double halfCell_;  // a half cell's height in cell widths
  CellGlyphs glyphs_;
  std::vector<WorkCell> cells_;
};

// Lines and the search for an arrow's cell walk over the dots, two across and four down a cell.
// Lines go into blank cells and cells of lines only: discs, arrows and text are not drawn over.
// Without braille a line along a row or a column is box drawing, any other one half cells.
void Canvas::Draw(const Stroke& stroke) {
  const char32_t box = glyphs_ == CellGlyphs::Blocks ? BoxGlyph(stroke) : 0;
  picture::WalkLine(DotX(stroke.x1), DotY(stroke.y1), DotX(stroke.x2), DotY(stroke.y2),
                    [&](int x, int y) {
                      const int column = x >> 1, row = y >> 2;
                      if (!Inside(column, row)) return false;
                      WorkCell& work = Cell(column, row);
                      if (box != 0) {
                        Box(work, box, stroke.colour);
                      } else if (work.kind == Kind::Blank || work.kind == Kind::Dots) {
                        Dot(work, x, y, stroke.colour);
                      }
                      return false;
                    });
}

// A braille dot, or the half cell the dot lies in.
void Canvas::Dot(WorkCell& work, int x, int y, uint8_t colour) const {
  work.kind = Kind::Dots;
  work.cell.foreground = colour;
  if (glyphs_ == CellGlyphs::Blocks) {
    work.dots = static_cast<uint8_t>(work.dots | 1 << (y >> 1 & 1));
    work.cell.glyph = HalfBlock[work.dots];
  } else {
    work.dots = static_cast<uint8_t>(work.dots | BrailleBit[x & 1][y & 3]);
    work.cell.glyph = U'\u2800' + work.dots;
  }
}

// Box drawing takes blank cells; a line of the other direction already there makes a crossing.
void Canvas::Box(WorkCell& work, char32_t glyph, uint8_t colour) const {
  if (work.kind == Kind::Box && work.cell.glyph != glyph) {
    work.cell.glyph = Crossing;
  } else if (work.kind == Kind::Blank) {
    work = {Kind::Box, 0, {glyph, colour, work.cell.background}};
  }
}

// Half cells whose centres lie within the radius of the centre, measured on the screen, the
// centre moved to the nearest half cell across and to the middle of its row, so that the label's
// row is covered whole.
void Canvas::Draw(const Disc& disc) {
  const double u = std::round(2 * Across(disc.x)) / 2;
  const double v = std::floor(Down(disc.y) / 2) * 2 + 1;
  const double r =
      std::max(disc.radius * static_cast<double>(width_) / picture::Width, MinDiscRadius);
  const double down = r / halfCell_;  // the radius in half cells
  const auto covered = [&](int i, int j) {
    return std::hypot(i + 0.5 - u, (j + 0.5 - v) * halfCell_) <= r;
  };
  const auto from = [](double low) { return std::max(static_cast<int>(std::floor(low)), 0); };
  const auto to = [](double high, int size) {
    return std::min(static_cast<int>(std::floor(high)), size - 1);
  };
  for (int row = from((v - down) / 2); row <= to((v + down) / 2, height_); ++row) {
    for (int column = from(u - r); column <= to(u + r, width_); ++column) {
      const bool top = covered(column, 2 * row), bottom = covered(column, 2 * row + 1);
      WorkCell& work = Cell(column, row);
      if (top && bottom) {
        work = {Kind::Disc, 0, {U' ', disc.fill, disc.fill}};
      } else if ((top || bottom) && work.kind != Kind::Disc) {
        work = {Kind::HalfDisc, 0, {top ? U'▀' : U'▄', disc.fill, work.cell.background}};
      }
    }
  }
}

// The arrow goes where the arrowhead's tip would be, or further towards the tail, into the first
// cell that no disc covers.
void Canvas::DrawArrow(const Stroke& arc) {
  const double length = std::hypot(arc.x1 - arc.x2, arc.y1 - arc.y2);
  if (length == 0) return;
  const auto tipX = static_cast<int>(
      std::lround(arc.x2 + picture::ArrowTipDistance * (arc.x1 - arc.x2) / length));
  const auto tipY = static_cast<int>(
      std::lround(arc.y2 + picture::ArrowTipDistance * (arc.y1 - arc.y2) / length));
  const char32_t glyph = ArrowGlyph(Direction(arc.x1, arc.y1, arc.x2, arc.y2), glyphs_);
  picture::WalkLine(DotX(tipX), DotY(tipY), DotX(arc.x1), DotY(arc.y1), [&](int x, int y) {
    const int column = x >> 1, row = y >> 2;
    if (!Inside(column, row)) return false;
    WorkCell& work = Cell(column, row);
    if (work.kind == Kind::Disc || work.kind == Kind::HalfDisc) return false;
    work = {Kind::Arrow, 0, {glyph, arc.colour, work.cell.background}};
    return true;
  });
}

// Text stands on what covers its cells: a disc's colour, else the cell's background.
void Canvas::Draw(const Label& label) {
  const int length = static_cast<int>(label.text.size());
  const int row = static_cast<int>(std::floor(Down(label.y) / 2));
  const double across = Across(label.x);
  int first = static_cast<int>(std::floor(across));
  if (label.justify.across == picture::TextAcross::Centre) {
    // Centred as the discs are: on the nearest half cell.
    first = static_cast<int>(std::floor(std::round(2 * across) / 2 - length / 2.0 + 0.5));
  }
  if (label.justify.across == picture::TextAcross::Right) first -= length - 1;
  for (int i = 0; i < length; ++i) {
    if (!Inside(first + i, row)) continue;
    WorkCell& work = Cell(first + i, row);
    const uint8_t paper = work.kind == Kind::HalfDisc ? work.cell.foreground : work.cell.background;
    const auto byte = static_cast<unsigned char>(label.text[static_cast<size_t>(i)]);
    work = {Kind::Text, 0, {byte < 0x80 ? char32_t{byte} : U'?', label.colour, paper}};
  }
}

}  // namespace

double CellAspect(int cellWidth, int cellHeight) {
  if (cellWidth <= 0 || cellHeight <= 0) return UsualCellAspect;
  return static_cast<double>(cellHeight) / cellWidth;
}

CellPicture RenderCells(const picture::Graphics& graphics, int columns, int rows, CellGlyphs glyphs,
                        double cellAspect) {
  CellPicture picture;
  picture.columns = std::max(columns, 0);
  picture.rows = std::max(rows, 0);
  picture.cells.assign(static_cast<size_t>(picture.columns * picture.rows), PictureCell{});
  // 4:3 on the screen: 4 x cellAspect columns for every 3 rows.
  const double columnsPerRow = 4 * cellAspect / 3;
  picture.height =
      std::min(picture.rows, static_cast<int>(std::lround(picture.columns / columnsPerRow)));
  picture.width =
      std::min(picture.columns, static_cast<int>(std::lround(picture.height * columnsPerRow)));
  picture.left = (picture.columns - picture.width) / 2 + 1;
  picture.top = (picture.rows - picture.height) / 2 + 1;
  if (picture.width == 0 || picture.height == 0) return picture;

  const Shapes shapes = Collect(graphics);
  Canvas canvas(picture.width, picture.height, glyphs, cellAspect);
  for (const Stroke& stroke : shapes.strokes) canvas.Draw(stroke);
  for (const Disc& disc : shapes.discs) canvas.Draw(disc);
  for (const Stroke& stroke : shapes.strokes) {
    if (stroke.role == Role::Arc) canvas.DrawArrow(stroke);
  }
  for (const Label& label : shapes.labels) canvas.Draw(label);

  const auto shown = [&](uint8_t colour) {
    return colour == 0 ? graphics.pens.background : colour;
  };
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      PictureCell cell = canvas.At(column, row).cell;
      cell.foreground = shown(cell.foreground);
      cell.background = shown(cell.background);
      const int index = (picture.top - 1 + row) * picture.columns + picture.left - 1 + column;
      picture.cells[static_cast<size_t>(index)] = cell;
    }
  }
  return picture;
}

}  // namespace presentation
