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

// Makes the image addon map a picture's pixels onto the cells' device pixels (it maps them onto
// CSS pixels): its layer is then drawn in the device's pixels and shown at the terminal's size.
export function ImagesInDevicePixels(terminal, addon) {
  const service = RenderService(terminal);
  Object.defineProperty(Inside(addon, "_renderer"), "dimensions", {
    get() { return service.dimensions && {...service.dimensions, css: service.dimensions.device}; },
  });
}
