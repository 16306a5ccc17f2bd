// The box-drawing characters of code page 866 in the DOM renderer, drawn on a canvas over its
// rows. That renderer puts each glyph at fractional device pixels and the browser blends each on
// its own, so a run of ═ shows a different pattern in every cell; here each cell's edges are
// rounded to whole device pixels, every line has one stroke width, and the lines meet at the
// seams. The page's font for this renderer has these characters blank (web/box_glyphs.py).
import {CellSize} from "./widget_internals.js";

// Each character's arms, up, right, down, left: 0 none, 1 a single line, 2 a double one.
const Arms = new Map(Object.entries({
  "─": "0101", "│": "1010", "┌": "0110", "┐": "0011", "└": "1100", "┘": "1001", "├": "1110", "┤": "1011",
  "┬": "0111", "┴": "1101", "┼": "1111", "═": "0202", "║": "2020", "╒": "0210", "╓": "0120", "╔": "0220",
  "╕": "0012", "╖": "0021", "╗": "0022", "╘": "1200", "╙": "2100", "╚": "2200", "╛": "1002", "╜": "2001",
  "╝": "2002", "╞": "1210", "╟": "2120", "╠": "2220", "╡": "1012", "╢": "2021", "╣": "2022", "╤": "0212",
  "╥": "0121", "╦": "0222", "╧": "1202", "╨": "2101", "╩": "2202", "╪": "1212", "╫": "2121", "╬": "2222",
}).map(([char, arms]) => [char, [...arms].map(Number)]));

// A line's stroke as the font draws it: 172 of its 2048 units to the em; a double line is two
// strokes with one stroke's width between them.
const Stroke = 172 / 2048;

// The strokes of a cell's arms along one axis: `arms` [before, after] (left and right, or up and
// down), `across` the other axis's; `edges` the cell's [start, end) along the axis, `centre` the
// start of a single stroke across the axis (where the other axis's lines stand) and `middle` the
// start of one along it, `width` a stroke's. Each stroke goes to fill(from, to, at): from `from`
// to `to` along the axis, from `at` across it. A double line meets a double one across at its
// near line where the other goes on past it, else at its far line (the outer line of a corner);
// a single line crossing a double one goes through, and meets it at its near line where it goes
// on both ways, else at its far line.
function AxisStrokes(arms, across, [start, end], centre, middle, width, fill) {
  const double = Math.max(...across) === 2;
  arms.forEach((kind, side) => {
    if (kind === 0) return;
    const near = side ? width : -width;
    for (const offset of kind === 1 ? [0] : [-width, width]) {
      let stop = 0;
      if (double && offset !== 0) stop = across[offset < 0 ? 0 : 1] ? near : -near;
      else if (double && !arms[1 - side]) stop = across.every(Boolean) ? near : -near;
      if (side) fill(centre + stop, end, middle + offset);
      else fill(start, centre + stop + width, middle + offset);
    }
  });
}

// Draws a cell's arms ([up, right, down, left]) in the cell [x0, x1) x [y0, y1) of device pixels.
function DrawCell(context, [up, right, down, left], [x0, x1], [y0, y1], width) {
  const x = x0 + Math.floor((x1 - x0 - width) / 2), y = y0 + Math.floor((y1 - y0 - width) / 2);
  AxisStrokes([left, right], [up, down], [x0, x1], x, y, width, (from, to, at) => context.fillRect(from, at, to - from, width));
  AxisStrokes([up, down], [left, right], [y0, y1], y, x, width, (from, to, at) => context.fillRect(at, from, width, to - from));
}

// The layer over the DOM renderer's rows of `terminal`, each cell's lines in `colourOf(cell)` (a
// cell of the widget's buffer). It draws the rows the renderer draws; `place()` draws all anew
// where the terminal has moved or changed its size or density.
export function BoxLayer(terminal, colourOf) {
  const screen = terminal.element.querySelector(".xterm-screen");
  const canvas = Object.assign(document.createElement("canvas"), {className: "box-layer"});
  screen.appendChild(canvas);
  const context = canvas.getContext("2d");
  let grid = null, placed = "";  // the cells' edges in the canvas's pixels, and where they were found

  // The canvas from a whole device pixel on, its cells' edges rounded to whole device pixels.
  function Place() {
    const density = window.devicePixelRatio, {left, top, right, bottom} = screen.getBoundingClientRect();
    const {css} = CellSize(terminal);
    const where = JSON.stringify([left, top, right, bottom, density, css, terminal.options.fontSize]);
    if (where === placed) return false;
    placed = where;
    const [x, y] = [Math.floor(left * density), Math.floor(top * density)];
    const edges = (start, cell, count, origin) =>
      Array.from({length: count + 1}, (_, at) => Math.round((start + at * cell) * density) - origin);
    grid = {columns: edges(left, css.width, terminal.cols, x), rows: edges(top, css.height, terminal.rows, y),
            width: Math.max(1, Math.round(terminal.options.fontSize * density * Stroke))};
    Object.assign(canvas, {width: Math.ceil(right * density) - x, height: Math.ceil(bottom * density) - y});
    Object.assign(canvas.style, {left: `${x / density - left}px`, top: `${y / density - top}px`,
                                 width: `${canvas.width / density}px`, height: `${canvas.height / density}px`});
    return true;
  }

  // Draws the rows `first` to `last` anew.
  function DrawRows(first, last) {
    const buffer = terminal.buffer.active, {columns, rows, width} = grid;
    context.clearRect(0, rows[first], canvas.width, rows[last + 1] - rows[first]);
    let cell;
    for (let row = first; row <= last; ++row) {
      const line = buffer.getLine(buffer.viewportY + row);
      for (let column = 0; column < terminal.cols; ++column) {
        cell = line.getCell(column, cell);
        const arms = Arms.get(cell.getChars());
        if (!arms) continue;
        context.fillStyle = colourOf(cell);
        DrawCell(context, arms, columns.slice(column, column + 2), rows.slice(row, row + 2), width);
      }
    }
  }

  // Draws the rows `first` to `last`, or every row where the cells have moved.
  const draw = (first, last) => (Place() ? DrawRows(0, terminal.rows - 1) : DrawRows(first, last));
  terminal.onRender(({start, end}) => draw(start, end));
  draw(0, terminal.rows - 1);
  return {place: () => draw(0, -1)};
}
