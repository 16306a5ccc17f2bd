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

// Lines are drawn with a square pen `pen` pixels wide centred on each point of the line.
// Bresenham from the first point to the second, both ends included.
void RasterLine(Canvas& canvas, int x1, int y1, int x2, int y2, int colour, int pen);
// Every pixel within half a pixel beyond the radius filled, then the midpoint circle outlined.
void RasterDisc(Canvas& canvas, int cx, int cy, int r, int fill, int outline, int pen);
// The glyphs' pixels of `text` with its top left at (left, top), each font pixel `size` x `size`.
void RasterText(Canvas& canvas, int left, int top, std::string_view text, int colour, int size);

// Where text of `width` x `height` pixels begins for its point, by the justification.
int TextLeft(int justify, int x, int width);
int TextTop(int justify, int y, int height);

// The display list drawn again at width x height: every coordinate scaled from 640 x 480 and
// rounded. Lines are max(1, round(scale)) pixels wide; labels keep the 8 x 8 font, magnified by a
// whole factor from scale 2 up; every disc is at least large enough to hold the picture's largest
// label with a font pixel of margin, and an arrowhead moves out by as much as its head's disc
// grew. At 640 x 480 the pixels are those the graphics layer drew. The scale of a side is its
// length over 640 or 480; discs, pens and the font take the smaller of the two.
std::vector<uint8_t> Rasterise(std::span<const Call> calls, int width, int height);

}  // namespace picture
