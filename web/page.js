// minpath in a web page: a terminal of the program's 80 x 25 cells scaled to the window (web/widget.js),
// the program run in it, a fresh instance each time (web/run.js), and below it the buttons (the
// last picture's download, a link to the graph, the screen reader's mode), the line that tells how
// a run ended and, on touch screens, the keys phone keyboards lack. This module puts the parts
// together; each keeps its own state.
// Query: renderer=dom (no WebGL), pictures=cells (no sixel: the character picture), reader=1 (the
// screen reader's mode from the start). A fragment "#g=..." holds a graph to type for the student
// (web/link.js).
import {Widget} from "./widget.js";
import {CellSize, CursorHidden} from "./widget_internals.js";
import {ProgramRuns} from "./run.js";
import {KeepFocus, CopyAndPaste, KeyRow, KeyBytes} from "./keys.js";
import {ScreenReader, TellPicture} from "./reader.js";
import {SavedPicture} from "./picture.js";
import {Passes} from "./passes.js";
import {Ending} from "./ending.js";
import {StartLinks} from "./link.js";
import {KeepOffline} from "./offline.js";

const query = new URLSearchParams(location.search);
const widget = Widget({webgl: query.get("renderer") !== "dom" && "WebGL2RenderingContext" in window,
                       pixels: query.get("pictures") !== "cells", reader: query.get("reader") === "1"});
const {terminal} = widget;
const picture = SavedPicture();
const passes = Passes();
const ending = Ending(() => Run(runs.compile()));
const runs = ProgramRuns({
  write: (bytes) => terminal.write(bytes),
  cellPixels: widget.cellPixels,
  offerPicture(name, png, words) {
    picture.offer(name, png);
    TellPicture(words);
  },
  passesBefore: passes.before,
  passStep(pass, step, graph) {
    passes.tell(step !== "menu");
    links.passStep(pass, step, graph);
  },
  waits: () => links.programWaits(),
});
const links = StartLinks({
  type: runs.type,
  whenShown: (done) => terminal.write("", done),
  note: (text) => { document.getElementById("link-note").textContent = text; },
  button: document.getElementById("link"),
});

terminal.onData(runs.type);
KeepFocus(terminal);
CopyAndPaste(terminal);
KeyRow((key) => {
  if (links.holdsKeys()) return;  // a link types the graph
  if (key === "Enter" && ending.shown()) Run(runs.compile());
  else terminal.input(KeyBytes[key] ?? key, true);
});
ScreenReader(terminal);

// A run of `pending` (a program's instance, compiled or on its way), and its ending line; the
// program's cursor is gone at the end.
async function Run(pending) {
  ending.hide();
  terminal.reset();
  passes.runStarts();
  terminal.focus();
  const code = await runs.run(pending);
  passes.runEnded();
  links.runEnded();
  terminal.write("\x1b[?25l");
  ending.show(code);
  window.minpath.runs += 1;
}

// For the page's tests: the terminal, its rows as text, a cell's size, the ending line, its exit
// code and the runs ended.
window.minpath = {
  terminal,
  get images() { return widget.images; },
  get renderer() { return widget.renderer; },
  rows() {
    const buffer = terminal.buffer.active;
    return Array.from({length: terminal.rows}, (_, row) => buffer.getLine(buffer.viewportY + row).translateToString(true));
  },
  cellSize: () => CellSize(terminal),
  cursorHidden: () => CursorHidden(terminal),
  ending: ending.text,
  exitCode: ending.code,
  runs: 0,
};

const firstProgram = runs.compile();  // compiled while the terminal opens
const opened = widget.open(document.getElementById("terminal"), document.getElementById("below"), runs.data(firstProgram),
                           {reply: runs.type, cellChanged: runs.resize});
window.minpath.opened = opened;  // the page's scripts load on after its load event
opened.then(() => Run(firstProgram));
KeepOffline(Promise.all([opened, firstProgram]));
