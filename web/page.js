// minpath in a web page: a terminal of exactly 80 x 25 cells scaled to the window, the program
// run in it (a fresh instance each time), and below it the buttons that download the last picture
// shown and copy a link to the graph, and the line that tells how a run ended.
// Query: renderer=dom (no WebGL), pictures=cells (no sixel: the character picture). A fragment
// "#g=..." holds a graph to type for the student (web/link.js).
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
    images = new (await imageScript).ImageAddon();
    terminal.loadAddon(images);
  }
  FitWindow();
  window.addEventListener("resize", FitWindow);
  terminal.focus();
}

// The largest font whose 80 x 25 cells fit the window above the button and the ending line: the
// cell count never changes, only the size of a cell.
function FitWindow() {
  const screen = terminal.element.querySelector(".xterm-screen");
  const room = () => ({
    width: window.innerWidth,
    height: window.innerHeight - document.getElementById("below").offsetHeight,
  });
  const fits = () => screen.offsetWidth <= room().width && screen.offsetHeight <= room().height;
  const scale = Math.min(room().width / screen.offsetWidth, room().height / screen.offsetHeight);
  terminal.options.fontSize = Math.max(4, Math.floor(terminal.options.fontSize * scale));
  while (terminal.options.fontSize > 4 && !fits()) terminal.options.fontSize -= 1;
}

// ---- The program's input and output ----

const encoder = new TextEncoder();
let input = [];          // bytes typed (and terminal replies) the program has not read yet
let inputCame = null;    // wakes the program's wait for input
let running = false;

// Keys for the program, as typed (a long paste too) or as a link types them, and terminal replies.
function Type(data) {
  for (const byte of encoder.encode(data)) input.push(byte);
  if (inputCame) inputCame();
}

terminal.onData((data) => {
  if (running) Type(data);
});

// What the program's side of the terminal calls (terminal/web_platform.cpp).
const programTerminal = {
  write(bytes) { terminal.write(bytes); },
  pendingInput() { return input.length; },
  takeInput(size) { return Uint8Array.from(input.splice(0, size)); },
  // Resolves once input is there, or after `timeoutMs` (< 0: no time limit).
  waitForInput(timeoutMs) {
    if (input.length > 0) return Promise.resolve();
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
  offerPicture: OfferPicture,  // web/page_picture.cpp: a shown picture's file name and PNG
  passStep: (pass, step, graph) => links.passStep(pass, step, graph),  // web/page_graph.cpp
  cellPixels() {
    const screen = terminal.element.querySelector(".xterm-screen");
    return {width: Math.round(screen.offsetWidth / Columns), height: Math.round(screen.offsetHeight / Rows)};
  },
};

// ---- The last picture shown, for download ----

// The program hands over each picture it has shown as the PNG file it would write into a folder;
// the last one stays downloadable, a later run's start included, until the next one comes.
const saveButton = document.getElementById("save");
let lastPicture = null;  // {name, url}

function OfferPicture(name, png) {
  if (lastPicture) URL.revokeObjectURL(lastPicture.url);
  lastPicture = {name, url: URL.createObjectURL(new Blob([png], {type: "image/png"}))};
  saveButton.disabled = false;
}

// The keys stay with the terminal: a press of the mouse does not focus the button, and the click
// gives the focus back to the terminal in any case.
saveButton.addEventListener("mousedown", (event) => event.preventDefault());
saveButton.addEventListener("click", () => {
  const link = document.createElement("a");
  link.href = lastPicture.url;
  link.download = lastPicture.name;
  link.click();
  terminal.focus();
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
  links.runEnded();
  ShowEnding(code);
}

function ShowEnding(code) {
  document.getElementById("ending-text").textContent = `Программа завершена, код ${code}`;
  ending.hidden = false;
  endedAt = performance.now();
  window.minpath.runs += 1;
  FitWindow();
}

document.addEventListener("keydown", (event) => {
  if (endedAt < 0 || event.key !== "Enter" || event.repeat || event.timeStamp <= endedAt) return;
  event.preventDefault();
  event.stopPropagation();
  Run(createMinpath({programTerminal}));
}, true);
document.getElementById("again").addEventListener("click", () => {
  if (endedAt >= 0) Run(createMinpath({programTerminal}));
});

// For the page's tests: the terminal, its rows as text, the ending line and the runs ended.
window.minpath = {
  terminal,
  get images() { return images; },
  get renderer() { return renderer; },
  rows() {
    const buffer = terminal.buffer.active;
    return Array.from({length: Rows}, (_, row) => buffer.getLine(buffer.viewportY + row).translateToString(true));
  },
  ending() { return ending.hidden ? "" : document.getElementById("ending-text").textContent; },
  runs: 0,
};

// ---- Links to a graph (web/link.js) ----

const linkButton = document.getElementById("link");
const links = StartLinks({
  type: Type,
  whenShown: (done) => terminal.write("", done),
  note: (text) => { document.getElementById("link-note").textContent = text; },
  button: linkButton,
});
linkButton.addEventListener("mousedown", (event) => event.preventDefault());
linkButton.addEventListener("click", () => terminal.focus());

const firstProgram = createMinpath({programTerminal});  // compiled while the terminal opens
const opened = OpenTerminal();
window.minpath.opened = opened;  // the page's scripts load on after its load event
opened.then(() => Run(firstProgram));
// Once the page is in, the service worker keeps the site for visits without the network (web/sw.js);
// on a later visit it is asked whether the site has changed (the browser itself asks only daily).
Promise.all([opened, firstProgram]).then(() => navigator.serviceWorker?.register("sw.js"))
    .then((registration) => registration?.active && registration.update())
    .catch((error) => console.warn("minpath: the page will not open offline", error));
