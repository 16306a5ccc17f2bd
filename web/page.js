// minpath in a web page: a terminal of the program's 80 x 25 cells scaled to the window
// (web/widget.js), the program run in it, a fresh instance each time (web/run.js), and below it
// the buttons (the last picture's download, a link to the graph, the screen reader's mode), the
// line that tells how a run ended and, on touch screens, the keys phone keyboards lack. This
// module puts the parts together; each keeps its own state.
// Query: renderer=dom (no WebGL), pictures=cells (no sixel: the character picture), reader=1 (the
// screen reader's mode from the start). A fragment "#g=..." holds a graph for the program to type
// in (web/link.js); a new one in the open tab starts a new run with it.
import {Widget} from "./widget.js";
import {CellSize, CursorHidden} from "./widget_internals.js";
import {ProgramRuns} from "./run.js";
import {KeepFocus, CopyAndPaste, KeyRow, KeyBytes} from "./keys.js";
import {ScreenReader, TellPicture} from "./reader.js";
import {SavedPicture} from "./picture.js";
import {Passes} from "./passes.js";
import {Ending} from "./ending.js";
import {GraphForm, Links} from "./link.js";
import {KeepOffline} from "./offline.js";

// Asked before a new link ends a pass in progress.
const LeavePass = "Начать заново с графом из ссылки? Введённое в этом проходе не сохранится.";

const query = new URLSearchParams(location.search);
const widget = Widget({webgl: query.get("renderer") !== "dom" && "WebGL2RenderingContext" in window,
                       pixels: query.get("pictures") !== "cells", reader: query.get("reader") === "1"});
const {terminal} = widget;
const picture = SavedPicture();
const passes = Passes();
const links = Links(document.getElementById("link"), document.getElementById("link-note"));
const runs = ProgramRuns({
  write: (bytes) => terminal.write(bytes),
  cellPixels: widget.cellPixels,
  offerPicture(name, png, words) {
    picture.offer(name, png);
    TellPicture(words);
  },
  passesBefore: passes.before,
  passStep(inPass, link) {
    passes.tell(inPass);
    links.shown(link);
  },
});

let next = null;  // {form}: the run a new link starts once the run in progress has ended
const ending = Ending(() => Run(runs.compile(), null));

// A run of `pending` (a program's instance, compiled or on its way) with the graph `form` (null
// for none), and how it ended: the ending line, the program's cursor gone; or, for a link the
// program refused before it showed anything, its line under the terminal and a run without it;
// or the run a new link asked for.
async function Run(pending, form) {
  ending.hide();
  terminal.reset();
  passes.runStarts();
  terminal.focus();
  const ended = await runs.run(pending, form);
  passes.runEnded();
  if (next !== null) {
    const {form: asked} = next;
    next = null;
    Run(runs.compile(), asked);
  } else if (form !== null && !ended.shown) {
    links.refused(ended.message);
    Run(runs.compile(), null);
  } else {
    terminal.write("\x1b[?25l");
    ending.show(ended.code);
    window.minpath.runs += 1;
  }
}

// A new address in the open tab (a link pasted, Back, Forward): a new run with its graph, once the
// run in progress has ended by Ctrl+C, as a student would end it; asked first in a pass. Before
// the first run the first run takes it.
window.addEventListener("hashchange", () => {
  if (!runs.running() && !ending.shown()) return;
  if (passes.inPass() && !window.confirm(LeavePass)) return;
  links.clear();
  const form = GraphForm(location.hash);
  if (runs.running()) {
    next = {form};
    runs.type("\x03");
  } else {
    Run(runs.compile(), form);
  }
});

terminal.onData(runs.type);
KeepFocus(terminal);
CopyAndPaste(terminal);
KeyRow((key) => {
  if (key === "Enter" && ending.shown()) Run(runs.compile(), null);
  else terminal.input(KeyBytes[key] ?? key, true);
});
ScreenReader(terminal);
// Where the page is no secure origin (plain http to another machine), browsers keep no site for
// use offline nor install it: a line says so.
document.getElementById("plain-http").hidden = window.isSecureContext;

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
opened.then(() => Run(firstProgram, GraphForm(location.hash)));
KeepOffline(Promise.all([opened, firstProgram]));
