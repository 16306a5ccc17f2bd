"""Makes the font's box-drawing and block glyphs meet across rows in the terminal's DOM renderer.

That renderer draws each row in a box as high as a whole number of device pixels, which is not
the font's line height (ascent plus descent) and clips what a glyph draws outside it. The glyphs'
vertical strokes end about at the ascent and the descent, so where the row is higher than the
line they stop short of its edges and thin gaps show between rows of ║ or █. Here every point
of those glyphs at or beyond the ascent or the descent moves a quarter em past it: the strokes then
reach the row's edges at every size down to the page's smallest font (4 px, where a quarter em
is a pixel) and the row clips them there. The WebGL renderer draws these characters itself.

The page also draws the box-drawing characters itself over the DOM renderer's rows (web/box_layer.js),
at whole device pixels; for that renderer a second font has them blank, each as wide as before.

Usage: python3 box_glyphs.py FONT.ttf OUT.ttf BLANK.ttf
"""
import itertools
import sys

from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

# Box drawing and block elements, but for the diagonals (U+2571-2573), which would change slope.
BoxAndBlocks = itertools.chain(range(0x2500, 0x2571), range(0x2574, 0x25A0))


def reach_row_edges(font):
    glyphs, metrics = font["glyf"], font["hhea"]
    ascent, descent = metrics.ascent, metrics.descent  # descent below the baseline: negative
    past = font["head"].unitsPerEm // 4
    cmap = font.getBestCmap()
    names = sorted({cmap[code] for code in BoxAndBlocks})
    # Some glyphs are others moved (▀ is ▄ raised): each gets its own points first.
    outlines = font.getGlyphSet()
    for name in names:
        recording = DecomposingRecordingPen(outlines)
        outlines[name].draw(recording)
        pen = TTGlyphPen(None)
        recording.replay(pen)
        glyphs[name] = pen.glyph()
    for name in names:
        glyph = glyphs[name]
        points = glyph.coordinates
        for at, (x, y) in enumerate(points):
            if y >= ascent:
                points[at] = (x, ascent + past)
            elif y <= descent:
                points[at] = (x, descent - past)
        glyph.recalcBounds(glyphs)


def blank_box_drawing(font):
    cmap = font.getBestCmap()
    for code in range(0x2500, 0x2580):
        font["glyf"][cmap[code]] = TTGlyphPen(None).glyph()


def main():
    source, target, blank = sys.argv[1:]
    for change, output in ((reach_row_edges, target), (blank_box_drawing, blank)):
        font = TTFont(source, recalcTimestamp=False)  # the build gives the same bytes each time
        change(font)
        font.save(output)


if __name__ == "__main__":
    main()
