// What the page takes from inside the terminal widget, beyond its public interface: the size of a
// cell as the renderer draws it, and the image addon's map of pictures onto cells. Every such use
// stands here, each reached through Inside, which names what a new version of the widget no
// longer has; tests/web/page_test.mjs tries each on the pinned versions.

// `object`'s member at `path` ("_core._renderService"); throws when the widget has none there.
function Inside(object, path) {
  let member = object;
  for (const name of path.split(".")) {
    member = member?.[name];
    if (member === undefined) throw new Error(`minpath: the terminal widget has no ${path}`);
  }
  return member;
}

const RenderService = (terminal) => Inside(terminal, "_core._renderService");

// A cell's size in CSS pixels and in device pixels, as the renderer draws it.
export function CellSize(terminal) {
  const {css, device} = Inside(RenderService(terminal), "dimensions");
  return {css: {width: css.cell.width, height: css.cell.height}, device: {width: device.cell.width, height: device.cell.height}};
}

// Whether the program has hidden the cursor.
export const CursorHidden = (terminal) => Inside(terminal, "_core.coreService.isCursorHidden");

// A picture's cell: the renderer's cell in device pixels, whose width the DOM renderer leaves
// fractional, cut down to whole pixels.
export function CellPixels(terminal) {
  const {device} = CellSize(terminal);
  return {width: Math.floor(device.width), height: Math.floor(device.height)};
}

// The pictures' layer in device pixels: the terminal's cells, each of CellPixels.
export function LayerPixels(terminal) {
  const cell = CellPixels(terminal);
  return {width: terminal.cols * cell.width, height: terminal.rows * cell.height};
}

// Makes the image addon map a picture's pixels onto cells of whole device pixels (it maps them
// onto the cells' CSS pixels): its layer then has LayerPixels, for a page that shows it on the
// device's pixels.
export function ImagesInDevicePixels(terminal, addon) {
  const service = RenderService(terminal);
  Object.defineProperty(Inside(addon, "_renderer"), "dimensions", {
    get() { return service.dimensions && {...service.dimensions, css: {cell: CellPixels(terminal), canvas: LayerPixels(terminal)}}; },
  });
}
