// The terminal widget: the program's screen (80 x 25 cells) in the PC colours, scaled to the
// window. WebGL draws where the browser has it (query renderer=dom: the DOM renderer, whose box
// lines the page draws itself: web/box_layer.js); the image addon shows the program's sixel
// pictures in the device's pixels (query pictures=cells: no addon, the character picture).
import {Terminal} from "./xterm.mjs";
import {CellPixels, LayerPixels, ImagesInDevicePixels} from "./widget_internals.js";
import {BoxLayer} from "./box_layer.js";

const FontFamily = '"DejaVu Sans Mono", monospace';
// The DOM renderer's: the same font with its box-drawing characters blank (web/index.html).
const DomFamily = `"Blank boxes", ${FontFamily}`;
const SmallestFont = 4;  // CSS pixels

// The widget's names of the 16 ANSI colours, in ANSI order.
const AnsiSlots = ["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white", "brightBlack", "brightRed",
                   "brightGreen", "brightYellow", "brightBlue", "brightMagenta", "brightCyan", "brightWhite"];

// The program's 16 PC colours (`palette`, "#RRGGBB" in PC order), each in the ANSI slot the
// program writes it as (`ansiOf`), and the colours of a blank cell (`foreground`, `background`)
// as the terminal's own. The cursor's colour here is only the one before the program sets it: the program gives the
// cursor the text colour of the cell it is on (OSC 12), which the terminal widget takes.
function PcTheme({palette, ansiOf, foreground, background}) {
  const [ground, text] = [palette[background], palette[foreground]];
  const theme = {background: ground, foreground: text, cursor: text, cursorAccent: ground};
  palette.forEach((rgb, pc) => { theme[AnsiSlots[ansiOf[pc]]] = rgb; });
  return theme;
}

// The colour of a cell's text (a cell of the widget's buffer) in `theme`: the program writes its
// colours as ANSI ones.
const TextColour = (theme, cell) => (cell.isFgDefault() ? theme.foreground : theme[AnsiSlots[cell.getFgColor()]]);

// The largest sixel image told to the program: the addon's own limit of pixels, as a square.
const LargestImage = 4096;

// The widget for the page; `options`: webgl and pixels (whether to use the WebGL renderer and the
// image addon), reader (the screen reader's mode from the start). Gives the terminal, what draws
// it, the image addon (null without) and `open`, which puts it on the page.
export function Widget({webgl, pixels, reader}) {
  const terminal = new Terminal({
    scrollback: 0, fontFamily: FontFamily, fontSize: 16, drawBoldTextInBrightColors: false, minimumContrastRatio: 1, customGlyphs: true, screenReaderMode: reader,
  });
  const widget = {terminal, renderer: "dom", images: null, cellPixels: () => CellPixels(terminal)};
  // The cursor blinks as the program asks (DECSCUSR: 0 and the odd styles blink), which the widget
  // itself takes for the shape alone.
  terminal.parser.registerCsiHandler({intermediates: " ", final: "q"}, (params) => {
    const style = params[0] || 0;
    terminal.options.cursorBlink = style === 0 || style % 2 === 1;
    return false;
  });

  // The largest font whose 80 x 25 cells fit the window beside or above the rest of the page
  // (`below`): the cell count never changes, only the size of a cell. On touch screens in
  // landscape the rest stands beside the terminal. The size now only guesses where to start: the
  // font is the window's alone, whatever it was before.
  function Fit(below) {
    const screen = terminal.element.querySelector(".xterm-screen");
    const beside = getComputedStyle(document.body).flexDirection === "row";
    const room = () => ({
      width: window.innerWidth - (beside ? below.offsetWidth : 0),
      height: window.innerHeight - (beside ? 0 : below.offsetHeight),
    });
    FitKeyRow(below, beside);
    const fitsAt = (size) => {
      terminal.options.fontSize = size;
      return screen.offsetWidth <= room().width && screen.offsetHeight <= room().height;
    };
    const scale = Math.min(room().width / screen.offsetWidth, room().height / screen.offsetHeight);
    let size = Math.max(SmallestFont, Math.floor(terminal.options.fontSize * scale));
    while (fitsAt(size + 1)) size += 1;
    while (size > SmallestFont && !fitsAt(size)) size -= 1;
    terminal.options.fontSize = size;
  }

  // Where the key row is shown (on touch screens) it gives every key the dialogue takes, so the
  // terminal's text input opens no on-screen keyboard over the screen. Beside the terminal, the
  // key row takes fewer and longer rows where the column would be taller than the window.
  function FitKeyRow(below, beside) {
    if (getComputedStyle(below.querySelector("#keys")).display === "none") terminal.textarea.removeAttribute("inputmode");
    else terminal.textarea.setAttribute("inputmode", "none");
    below.classList.remove("low");
    if (beside && below.offsetHeight > window.innerHeight) below.classList.add("low");
  }

  // Places the pictures' layer (LayerPixels) over the middle of the terminal in `parent`, at its
  // own size in device pixels from a whole device pixel on, wherever the page has put the
  // terminal: then no pixel of a picture is resampled.
  function PlaceLayer(parent) {
    const density = window.devicePixelRatio;
    const screen = terminal.element.querySelector(".xterm-screen").getBoundingClientRect();
    const layer = LayerPixels(terminal);
    const offset = (start, room, size) =>
      (Math.round(start * density + (room * density - size) / 2) - start * density) / density;
    parent.style.setProperty("--layer-left", `${offset(screen.left, screen.width, layer.width)}px`);
    parent.style.setProperty("--layer-top", `${offset(screen.top, screen.height, layer.height)}px`);
    parent.style.setProperty("--layer-width", `${layer.width / density}px`);
    parent.style.setProperty("--layer-height", `${layer.height / density}px`);
  }

  // The sixel addon, made to work in device pixels (ImagesInDevicePixels) and shown on them
  // (PlaceLayer), so a picture the program draws for the device's pixels comes out pixel for
  // pixel. The program learns the cell size from the page (cellPixels), not from the widget's size
  // reports, which are in CSS pixels; and the largest image from the page too (`reply`), since
  // the addon would tell the window's size at the start, which a resize changes.
  function OpenImages(ImageAddon, reply) {
    const addon = new ImageAddon({enableSizeReports: false});
    terminal.loadAddon(addon);
    ImagesInDevicePixels(terminal, addon);
    terminal.parser.registerCsiHandler({prefix: "?", final: "S"}, (params) => {
      if (params[0] !== 2 || params[1] !== 1) return false;  // the sixel geometry's read
      reply(`\x1b[?2;0;${LargestImage};${LargestImage}S`);
      return true;
    });
    return addon;
  }

  // Puts the terminal into `parent` at the size and in the colours of `screen` (a promise of the
  // program's data, web/page_data.cpp), fitted to the window beside `below`; the
  // program's data, the addons' scripts and the font load at once, each addon only where it is used; where WebGL2 does not work the addon
  // refuses and the DOM renderer stays. `reply(text)` answers the program; `cellChanged()` tells
  // of a new cell size in device pixels or a new density (after a resize, a zoom, a move to
  // another screen), for which the program draws its picture anew.
  widget.open = async function Open(parent, below, screen, {reply, cellChanged}) {
    const webglScript = webgl ? import("./addon-webgl.mjs") : null;
    const imageScript = pixels ? import("./addon-image.mjs") : null;
    const [data] = await Promise.all([screen, document.fonts.load(`16px ${FontFamily}`),
                                      document.fonts.load(`16px ${DomFamily}`, "═")]);
    terminal.resize(data.columns, data.rows);
    terminal.options.theme = PcTheme(data);
    terminal.open(parent);
    let boxes = null;  // the DOM renderer's box lines
    const drawBoxes = () => {
      widget.renderer = "dom";
      terminal.options.fontFamily = DomFamily;
      boxes = BoxLayer(terminal, (cell) => TextColour(terminal.options.theme, cell));
    };
    if (webglScript) {
      try {
        const addon = new (await webglScript).WebglAddon();
        addon.onContextLoss(() => {  // back to the DOM renderer
          addon.dispose();
          drawBoxes();
        });
        terminal.loadAddon(addon);
        widget.renderer = "webgl";
      } catch (error) {
        console.warn("minpath: WebGL renderer unavailable, the DOM renderer draws", error);
      }
    }
    if (widget.renderer === "dom") drawBoxes();
    if (imageScript) widget.images = OpenImages((await imageScript).ImageAddon, reply);
    const place = () => {
      PlaceLayer(parent);
      boxes?.place();
    };
    let told = null;  // the cell size and the density last told
    const refit = () => {
      Fit(below);
      place();
      const cell = {...CellPixels(terminal), density: window.devicePixelRatio};
      if (told && ["width", "height", "density"].some((key) => cell[key] !== told[key])) cellChanged();
      told = cell;
    };
    refit();
    window.addEventListener("resize", refit);
    new ResizeObserver(place).observe(below);  // which moves the terminal
    const watchDensity = () => {
      matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener("change", () => {
        refit();
        watchDensity();
      }, {once: true});
    };
    watchDensity();
    terminal.focus();
  };
  return widget;
}
