// minpath in a web page: a terminal of exactly 80 x 25 cells scaled to the window, the program
// run in it (a fresh instance each time), and below it the buttons (the last picture's download,
// a link to the graph, the screen reader's mode), the line that tells how a run ended and, on touch
// screens, the keys phone keyboards lack.
// Query: renderer=dom (no WebGL), pictures=cells (no sixel: the character picture), reader=1 (the
// screen reader's mode from the start). A fragment "#g=..." holds a graph to type for the student
// (web/link.js).
import {Terminal} from "./xterm.mjs";
import {StartLinks} from "./link.js";

const Columns = 80, Rows = 25;
const query = new URLSearchParams(location.search);
const useWebgl = query.get("renderer") !== "dom" && "WebGL2RenderingContext" in window;
const usePixels = query.get("pictures") !== "cells";

// The 16 PC colours in PC order, and the ANSI index each one shows as (the program writes PC
// colour p as ANSI colour AnsiOf[p]): so each ANSI slot of the theme carries a PC colour.
const PcColours = ["#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
                   "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"];
const AnsiOf = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15];
const AnsiSlots = ["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white", "brightBlack", "brightRed",
                   "brightGreen", "brightYellow", "brightBlue", "brightMagenta", "brightCyan", "brightWhite"];

// The cursor's colour here is only the one before the program sets it: the program gives the
// cursor the text colour of the cell it is on (OSC 12), which the terminal widget takes.
function PcTheme() {
  const theme = {background: PcColours[0], foreground: PcColours[7], cursor: PcColours[7], cursorAccent: PcColours[0]};
  PcColours.forEach((rgb, pc) => { theme[AnsiSlots[AnsiOf[pc]]] = rgb; });
  return theme;
}

// ---- The terminal ----

const FontFamily = '"DejaVu Sans Mono", monospace';
const terminal = new Terminal({
  cols: Columns, rows: Rows, scrollback: 0, fontFamily: FontFamily, fontSize: 16, theme: PcTheme(),
  drawBoldTextInBrightColors: false, minimumContrastRatio: 1, customGlyphs: true,
  screenReaderMode: query.get("reader") === "1",
});
let images = null;  // the sixel addon, unless pictures=cells
let renderer = "dom";

// The addons' scripts and the font load at once, each addon only where it is used; where WebGL2
// does not work the addon refuses and the DOM renderer stays.
async function OpenTerminal() {
  const webglScript = useWebgl ? import("./addon-webgl.mjs") : null;
  const imageScript = usePixels ? import("./addon-image.mjs") : null;
  await document.fonts.load(`16px ${FontFamily}`);
  terminal.open(document.getElementById("terminal"));
  if (webglScript) {
    try {
      const webgl = new (await webglScript).WebglAddon();
      webgl.onContextLoss(() => {  // back to the DOM renderer
        webgl.dispose();
        renderer = "dom";
      });
      terminal.loadAddon(webgl);
      renderer = "webgl";
    } catch (error) {
      console.warn("minpath: WebGL renderer unavailable, the DOM renderer draws", error);
    }
  }
  if (imageScript) {
    images = OpenImages((await imageScript).ImageAddon);
  }
  FitWindow();
  WatchSize();
  terminal.focus();
}

// ---- Pictures in the device's pixels ----

// The largest sixel image told to the program: the addon's own limit of pixels, as a square.
const LargestImage = 4096;

// The sixel addon, made to work in device pixels: its layer has 80 x 25 cells of whole device
// pixels (CellPixels), the cells it maps an image's pixels onto, and is shown on the device's
// pixels over the middle of the terminal (PlaceLayer), so a picture the program draws for the
// device's pixels comes out pixel for pixel. The program learns the cell size from the page
// (programTerminal.cellPixels), not from the widget's size reports, which are in CSS pixels; and
// the largest image from the page too, since the addon would tell the window's size at the start,
// which a resize changes.
function OpenImages(ImageAddon) {
  const addon = new ImageAddon({enableSizeReports: false});
  terminal.loadAddon(addon);
  const service = terminal._core._renderService;
  Object.defineProperty(addon._renderer, "dimensions", {
    get() {
      const cell = CellPixels();
      return service.dimensions && {...service.dimensions, css: {cell, canvas: LayerPixels(cell)}};
    },
  });
  terminal.parser.registerCsiHandler({prefix: "?", final: "S"}, (params) => {
    if (params[0] !== 2 || params[1] !== 1) return false;  // the sixel geometry's read
    ToProgram(`\x1b[?2;0;${LargestImage};${LargestImage}S`);
    return true;
  });
  return addon;
}

// ---- The window's size ----

// The largest font whose 80 x 25 cells fit the window beside or above the rest of the page: the
// cell count never changes, only the size of a cell. On touch screens in landscape the rest
// stands beside the terminal.
function FitWindow() {
  const screen = terminal.element.querySelector(".xterm-screen");
  const below = document.getElementById("below");
  const beside = getComputedStyle(document.body).flexDirection === "row";
  FitKeyRow(below, beside);
  const room = () => ({
    width: window.innerWidth - (beside ? below.offsetWidth : 0),
    height: window.innerHeight - (beside ? 0 : below.offsetHeight),
  });
  const fits = () => screen.offsetWidth <= room().width && screen.offsetHeight <= room().height;
  const scale = Math.min(room().width / screen.offsetWidth, room().height / screen.offsetHeight);
  terminal.options.fontSize = Math.max(4, Math.floor(terminal.options.fontSize * scale));
  while (terminal.options.fontSize > 4 && !fits()) terminal.options.fontSize -= 1;
  PlaceLayer();
  NoteCellSize();
}

// Where the key row is shown (on touch screens) it gives every key the dialogue takes, so the
// terminal's text input opens no on-screen keyboard over the screen. Beside the terminal, the key
// row takes fewer and longer rows where the column would be taller than the window.
function FitKeyRow(below, beside) {
  if (getComputedStyle(document.getElementById("keys")).display === "none") terminal.textarea.removeAttribute("inputmode");
  else terminal.textarea.setAttribute("inputmode", "none");
  below.classList.remove("low");
  if (beside && below.offsetHeight > window.innerHeight) below.classList.add("low");
}

// A picture's cell in whole device pixels: the renderer's cell, whose width the DOM renderer
// leaves fractional, cut down to whole pixels.
function CellPixels() {
  const cell = terminal._core._renderService.dimensions.device.cell;
  return {width: Math.floor(cell.width), height: Math.floor(cell.height)};
}

// The pictures' layer: 80 x 25 of those cells.
const LayerPixels = (cell) => ({width: Columns * cell.width, height: Rows * cell.height});

// Places the pictures' layer over the middle of the terminal, at its own size in device pixels
// from a whole device pixel on, wherever the page has put the terminal: then no pixel of a
// picture is resampled. The layer's canvas takes the size as its next picture comes.
function PlaceLayer() {
  const density = window.devicePixelRatio;
  const screen = terminal.element.querySelector(".xterm-screen").getBoundingClientRect();
  const layer = LayerPixels(CellPixels());
  const offset = (start, room, size) => (Math.round(start * density + (room * density - size) / 2) - start * density) / density;
  const style = document.getElementById("terminal").style;
  style.setProperty("--layer-left", `${offset(screen.left, screen.width, layer.width)}px`);
  style.setProperty("--layer-top", `${offset(screen.top, screen.height, layer.height)}px`);
  style.setProperty("--layer-width", `${layer.width / density}px`);
  style.setProperty("--layer-height", `${layer.height / density}px`);
  images?._renderer.rescaleCanvas();
}

// The program learns of a change of the cells' pixel size as a terminal program learns of a
// resize: a signal that ends its wait, after which it asks for the size.
let toldCell = null;
let resized = false;

function NoteCellSize() {
  const cell = CellPixels();
  if (toldCell && cell.width === toldCell.width && cell.height === toldCell.height) return;
  if (toldCell) {  // the first size is the one the program asks for as it starts
    resized = true;
    WakeProgram();
  }
  toldCell = cell;
}

// A window's resize, a zoom (which resizes too) and a move to a screen of another pixel density.
function WatchSize() {
  window.addEventListener("resize", FitWindow);
  new ResizeObserver(PlaceLayer).observe(document.getElementById("below"));  // moves the terminal
  const watchDensity = () => {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener("change", () => {
      FitWindow();
      watchDensity();
    }, {once: true});
  };
  watchDensity();
}

// ---- The program's input and output ----

const encoder = new TextEncoder();
let input = [];          // bytes typed (and terminal replies) the program has not read yet
let inputCame = null;    // wakes the program's wait for input
let running = false;

function WakeProgram() {
  if (inputCame) inputCame();
}

// Into the program's input: what is typed and pasted, what a link types, and the page's own answers
// to its questions.
function ToProgram(text) {
  if (!running) return;
  for (const byte of encoder.encode(text)) input.push(byte);  // a long paste too
  WakeProgram();
}

terminal.onData(ToProgram);

// What the program's side of the terminal calls (terminal/web_platform.cpp, web/page_picture.cpp).
const programTerminal = {
  write(bytes) { terminal.write(bytes); },
  pendingInput() { return input.length; },
  takeInput(size) { return Uint8Array.from(input.splice(0, size)); },
  // Resolves once input or a resize is there, or after `timeoutMs` (< 0: no time limit).
  waitForInput(timeoutMs) {
    if (input.length > 0 || resized) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = timeoutMs >= 0 ? setTimeout(wake, timeoutMs) : null;
      function wake() {
        clearTimeout(timer);
        inputCame = null;
        resolve();
      }
      inputCame = wake;
      if (timeoutMs < 0) links.programWaits();
    });
  },
  resizePending() { return resized; },
  takeResize() {
    const came = resized;
    resized = false;
    return came;
  },
  cellPixels: CellPixels,
  offerPicture: OfferPicture,
  passesBefore() { return passesBefore; },
  // The pass `pass` came to `step` (app::TellStep), with its graph as it stands (web/page_graph.cpp).
  passStep(pass, step, graph) {
    TellPass(step !== "menu");
    links.passStep(pass, step, graph);
  },
};

// ---- The focus stays with the terminal ----

// What the keys the dialogue takes beyond the printable ones type: for a key pressed while the
// focus is elsewhere on the page (after a click on its margin, say), which the terminal did not
// see, and for the key row.
const KeyBytes = {Enter: "\r", Backspace: "\x7f", Escape: "\x1b", Tab: "\t"};

function TypedBy(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  if (event.key.length === 1) return event.key;
  return KeyBytes[event.key] ?? null;
}

// A press of the mouse anywhere but in the terminal leaves the focus where it is (on the
// terminal) and a button's click gives it back in any case; a key pressed while the focus is
// elsewhere goes to the terminal.
function KeepFocus() {
  document.addEventListener("mousedown", (event) => {
    if (event.target.closest("#terminal")) return;
    event.preventDefault();
    terminal.focus();
  });
  // A tap on the terminal or a button gives the terminal the focus; one on the key row leaves it.
  document.addEventListener("click", (event) => {
    if (event.target.closest("button, #terminal") && !event.target.closest("#keys")) terminal.focus();
  });
  document.addEventListener("keydown", (event) => {
    if (document.activeElement === terminal.textarea) return;
    terminal.focus();
    const typed = TypedBy(event);
    if (typed === null) return;
    event.preventDefault();
    terminal.input(typed, true);
  });
}

// ---- Copy and paste ----

// With a selection, Ctrl+C, Ctrl+Shift+C and Ctrl+Insert copy it to the clipboard and are not
// sent; without one, Ctrl+C is Ctrl+C. Ctrl+V, Ctrl+Shift+V and Shift+Insert are not sent either
// but left to the browser, whose paste the widget types as keys.
function CopyAndPaste() {
  terminal.attachCustomKeyEventHandler((event) => {
    const key = event.key.toLowerCase();
    const copy = (event.ctrlKey && key === "c") || (event.ctrlKey && event.key === "Insert");
    const paste = (event.ctrlKey && key === "v") || (event.shiftKey && event.key === "Insert");
    if (copy && terminal.hasSelection()) {
      if (event.type === "keydown") navigator.clipboard?.writeText(terminal.getSelection()).catch(() => {});
      return false;
    }
    return !paste;
  });
}

// ---- The keys phone keyboards lack ----

function KeyRow() {
  for (const button of document.querySelectorAll("#keys button")) {
    button.addEventListener("click", () => {
      if (links.holdsKeys()) return;  // a link types the graph
      const key = button.dataset.key;
      if (key === "Enter" && endedAt >= 0) StartAgain();
      else terminal.input(KeyBytes[key] ?? key, true);
    });
  }
}

// ---- The screen reader ----

// The widget's screen reader mode, by the button or ?reader=1; each picture is told in words in a
// live region as it is shown.
function ScreenReader() {
  const button = document.getElementById("reader");
  const show = () => button.setAttribute("aria-pressed", String(terminal.options.screenReaderMode));
  button.addEventListener("click", () => {
    terminal.options.screenReaderMode = !terminal.options.screenReaderMode;
    show();
  });
  show();
}

// ---- The last picture shown, for download ----

// The program hands over each picture it has shown as the PNG file it would write into a folder,
// and what it shows in words; the last one stays downloadable, a later run's start included,
// until the next one comes.
const saveButton = document.getElementById("save");
let lastPicture = null;  // {name, url}

function OfferPicture(name, png, words) {
  if (lastPicture) URL.revokeObjectURL(lastPicture.url);
  lastPicture = {name, url: URL.createObjectURL(new Blob([png], {type: "image/png"}))};
  saveButton.disabled = false;
  document.getElementById("picture-words").textContent = words;
}

saveButton.addEventListener("click", () => {
  const link = document.createElement("a");
  link.href = lastPicture.url;
  link.download = lastPicture.name;
  link.click();
});

// ---- Passes: none lost by accident, saved names that never collide ----

// The passes begun in this tab's session, earlier runs and reloads included: a run numbers its
// pictures on from them.
const PassesKey = "minpath-passes";
let passesBefore = 0;  // at the start of this run
let inPass = false;

function TellPass(begun) {
  if (begun && !inPass) sessionStorage.setItem(PassesKey, String(Number(sessionStorage.getItem(PassesKey) ?? 0) + 1));
  inPass = begun;
}

// Leaving or reloading the page while a pass is in progress asks first.
window.addEventListener("beforeunload", (event) => {
  if (!inPass) return;
  event.preventDefault();
  event.returnValue = "";
});

// ---- Runs and their ending ----

const ending = document.getElementById("ending");
let endedAt = -1;  // when the ending line was shown; only a later Enter starts a new run

// `pending`: the program's instance, compiled or on its way.
async function Run(pending) {
  ending.hidden = true;
  endedAt = -1;
  terminal.reset();
  input = [];
  resized = false;  // a new program asks for the size as it starts
  passesBefore = Number(sessionStorage.getItem(PassesKey) ?? 0);
  running = true;
  terminal.focus();
  let code;
  try {
    const program = await pending;
    code = await program.ccall("main", "number", ["number", "number"], [0, 0], {async: true});
  } catch (error) {
    console.error("minpath:", error);
    code = 1;
  }
  running = false;
  inPass = false;
  links.runEnded();
  ShowEnding(code);
}

// The ending line in words, its exit code kept for the tests; the program's cursor is gone.
function ShowEnding(code) {
  terminal.write("\x1b[?25l");
  ending.dataset.code = String(code);
  ending.hidden = false;
  endedAt = performance.now();
  window.minpath.runs += 1;
}

function StartAgain() {
  Run(createMinpath({programTerminal}));
}

document.addEventListener("keydown", (event) => {
  if (endedAt < 0 || event.key !== "Enter" || event.repeat || event.timeStamp <= endedAt) return;
  event.preventDefault();
  event.stopPropagation();
  StartAgain();
}, true);
document.getElementById("again").addEventListener("click", () => {
  if (endedAt >= 0) StartAgain();
});

// For the page's tests: the terminal, its rows as text, the ending line, its exit code and the
// runs ended.
window.minpath = {
  terminal,
  get images() { return images; },
  get renderer() { return renderer; },
  rows() {
    const buffer = terminal.buffer.active;
    return Array.from({length: Rows}, (_, row) => buffer.getLine(buffer.viewportY + row).translateToString(true));
  },
  ending() { return ending.hidden ? "" : document.getElementById("ending-text").textContent; },
  exitCode() { return ending.hidden ? null : Number(ending.dataset.code); },
  runs: 0,
};

// ---- Links to a graph (web/link.js) ----

const links = StartLinks({
  type: ToProgram,
  whenShown: (done) => terminal.write("", done),
  note: (text) => { document.getElementById("link-note").textContent = text; },
  button: document.getElementById("link"),
});

KeepFocus();
CopyAndPaste();
KeyRow();
ScreenReader();
const firstProgram = createMinpath({programTerminal});  // compiled while the terminal opens
const opened = OpenTerminal();
window.minpath.opened = opened;  // the page's scripts load on after its load event
opened.then(() => Run(firstProgram));
// Once the page is in, the service worker keeps the site for visits without the network (web/sw.js);
// on a later visit it is asked whether the site has changed (the browser itself asks only daily).
Promise.all([opened, firstProgram]).then(() => navigator.serviceWorker?.register("sw.js"))
    .then((registration) => registration?.active && registration.update())
    .catch((error) => console.warn("minpath: the page will not open offline", error));
