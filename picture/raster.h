// Pixels in a framebuffer of colour indexes: the line, the disc and the 8 x 8 text the graphics
// layer draws with, and the display list drawn anew at any size.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "picture/graphics.h"

namespace picture {

// A framebuffer to draw into, row by row; what falls outside it is clipped.
struct Canvas {
  int width = 0;
  int height = 0;
  std::span<uint8_t> pixels;
};

// The 8 x 8 font at a size: `size` pixels from one font pixel to the next (at least 1), each
// font pixel a square pen `pen` pixels wide.
struct Font {
  double size = 1;
  int pen = 1;
};

// Lines are drawn with a square pen `pen` pixels wide centred on each point of the line.
// Bresenham from the first point to the second, both ends included.
void RasterLine(Canvas& canvas, int x1, int y1, int x2, int y2, int colour, int pen);
// Every pixel within half a pixel beyond the radius filled, then the midpoint circle outlined.
void RasterDisc(Canvas& canvas, int cx, int cy, int r, int fill, int outline, int pen);
// The glyphs' ink of `text` placed on (x, y) by the justification. The box of the ink grows by the
// font's size about the point (text centred on a point stays centred on it); each ink font pixel
// is a square of the font's pen in the middle of its equal share of the box, joined to its ink
// neighbours along a row or a column, and across a diagonal with no ink beside it: the glyphs
// keep their shapes and strokes of one width at every size. At size 1 these are the glyphs'
// pixels exactly.
void RasterText(Canvas& canvas, int x, int y, Justify justify, std::string_view text, int colour,
                const Font& font = {});

// The display list drawn again at width x height: every coordinate scaled from 640 x 480 and
// rounded. Lines are max(1, round(scale)) pixels wide; labels are the 8 x 8 font at the scale
// (at least 1); every disc is at least large enough to hold the picture's largest label with a
// pen's width and a pixel of margin, and an arrowhead moves out by as much as its head's disc
// grew. Where a grown disc would reach an edge, the vertices move towards the picture's centre
// along that axis until every disc keeps a pixel of ground to the edges. At 640 x 480 the
// pixels are those the graphics layer drew. The scale of a side is its length over 640 or 480;
// discs, pens and the font take the smaller of the two. `density`: the device pixels of a CSS
// pixel where the screen's density is known (a web page), 0 where it is not (a terminal); where
// it is, labels are at least 9 CSS pixels high and lines at least 1 CSS pixel wide, the discs
// growing to hold them as above.
std::vector<uint8_t> Rasterise(std::span<const Call> calls, int width, int height,
                               double density = 0);

}  // namespace picture
