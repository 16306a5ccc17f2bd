// The picture in character cells, for terminals that show no pixels: rendered from the display
// list at the window's own cell resolution, with vertex numbers as real text.
#pragma once
#include <cstdint>
#include <vector>

#include "picture/graphics.h"

namespace presentation {

// One cell: a character and its colours, both 0..15 (bright backgrounds too).
struct PictureCell {
  char32_t glyph = U' ';
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool operator==(const PictureCell&) const = default;
};

struct CellPicture {
  int columns = 0;
  int rows = 0;
  // The picture's own area, 1-based: the largest block of the picture's 4:3 shape that fits,
  // for the cells' shape, centred. The cells around it are blank black.
  int left = 1, top = 1, width = 0, height = 0;
  std::vector<PictureCell> cells;  // row by row

  const PictureCell& At(int column, int row) const {
    return cells[static_cast<size_t>((row - 1) * columns + column - 1)];
  }
};

// The characters a terminal can show the picture with.
enum class CellGlyphs {
  Braille,  // lines as braille dots, arrows in eight directions
  Blocks,   // only glyphs of code page 866, which the Linux console's fonts and the 8-bit sets
            // have: lines along a row or a column as box drawing, others as half cells; arrows
            // as the four triangles
};

// A cell's height over its width where the terminal does not tell its cell size in pixels.
inline constexpr double UsualCellAspect = 2;

// A cell's height over its width from its size in pixels; the usual one when either is unknown.
double CellAspect(int cellWidth, int cellHeight);

// Renders the display list in layers: lines, discs, arrowheads, text, for cells `cellAspect`
// times as high as wide, so that the picture has the 640 x 480 picture's proportions on the
// screen. Lines are in the line's colour; a line the display list names an arc gets a direction
// arrow in the first cell beyond its head's disc instead of the arrowhead's lines, which are
// finer than a cell. Discs are cells and half cells of the fill colour, round on the screen and
// at least large enough for a label of three characters.
CellPicture RenderCells(const picture::Graphics& graphics, int columns, int rows, CellGlyphs glyphs,
                        double cellAspect = UsualCellAspect);

}  // namespace presentation
