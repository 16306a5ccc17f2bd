// Links that open a graph: a page address whose fragment holds a graph starts the program and
// types that graph for the student, key for key as the student would; the button "Ссылка на граф"
// copies such a link for the graph of the pass on screen.
//
// The fragment: "g=" then fields separated by ";": the vertex count N, then the arc lists of
// vertices 1..N, each a list of "head:length" separated by "," (empty for a vertex without arcs),
// then, if the link holds them, the path ends as "start-end". 1→2 (5), 1→3 (2), 3→2 (1) from 1 to 2:
//   #g=3;2:5,3:2;;2:1;1-2
// Heads are 1..N and not the vertex itself, lengths 0..65535, at most 90 arcs in all.

const MaxVertices = 10, MaxArcs = 90, MaxLength = 65535;
const PaceMs = 50;  // between the lines typed for the student: the lists fill where they can be seen

export const Texts = {
  copied: "Скопировано",                    // on the button for a while
  copyByHand: "Ссылка на граф:",             // asked to copy by hand where the page may not
  malformed: "Граф из ссылки не введён: ",  // followed by what is wrong
};
const CopiedMs = 2000;

// ---- The text form ----

const Decimal = /^(0|[1-9][0-9]{0,5})$/;

// The graph a fragment ("#g=...") holds: {graph: {lists: [[[head, length], ...], ...], ends}}
// with `ends` [start, end] or null; {error} with what is wrong; {} when the fragment holds no graph.
export function ReadGraphLink(fragment) {
  let text;
  try {
    text = decodeURIComponent(fragment.replace(/^#/, ""));
  } catch {
    return {error: "неверная запись символов"};
  }
  if (!text.startsWith("g=")) return {};
  const fields = text.slice(2).split(";");
  const count = Decimal.test(fields[0]) ? +fields[0] : 0;
  if (count < 1 || count > MaxVertices) return {error: `число вершин не от 1 до ${MaxVertices}`};
  if (fields.length !== count + 1 && fields.length !== count + 2)
    return {error: "не то число перечней дуг"};
  const lists = [];
  for (let tail = 1; tail <= count; ++tail) {
    const list = [];
    for (const arc of fields[tail] === "" ? [] : fields[tail].split(",")) {
      const [head, length, extra] = arc.split(":");
      const vertex = Decimal.test(head) ? +head : 0;
      if (vertex < 1 || vertex > count || vertex === tail || extra !== undefined)
        return {error: `дуга «${arc}» вершины ${tail}`};
      if (!Decimal.test(length ?? "") || +length > MaxLength)
        return {error: `длина дуги ${tail}→${vertex} не от 0 до ${MaxLength}`};
      list.push([vertex, +length]);
    }
    lists.push(list);
  }
  if (lists.flat().length > MaxArcs) return {error: `дуг больше ${MaxArcs}`};
  if (fields.length === count + 1) return {graph: {lists, ends: null}};
  const ends = fields[count + 1].split("-");
  if (ends.length !== 2 || !ends.every((end) => Decimal.test(end) && +end >= 1 && +end <= count))
    return {error: `концы пути «${fields[count + 1]}»`};
  return {graph: {lists, ends: ends.map((end) => +end)}};
}

// The fragment for `graph` (as ReadGraphLink gives it), without the "#".
export function GraphLink({lists, ends}) {
  const fields = [lists.length, ...lists.map((list) => list.map(([head, length]) => `${head}:${length}`).join(","))];
  if (ends) fields.push(ends.join("-"));
  return "g=" + fields.join(";");
}

// The lines a student types for `graph`: up to its first picture's prompt (the key at the start
// menu, the vertex count, a key for the help box, each head and length, a 0 closing each list),
// and the path ends when their box asks.
export function GraphKeys({lists, ends}) {
  const arcs = lists.flatMap((list) => [...list.flatMap(([head, length]) => [`${head}\r`, `${length}\r`]), "0\r"]);
  return {entry: ["\r", `${lists.length}\r`, " ", ...arcs], ends: ends ? ends.map((end) => `${end}\r`) : []};
}

// ---- In the page ----

// Follows the program for the page: `page` gives type(text) (keys for the program), whenShown(done)
// (once the terminal shows all written), note(text) (a line under the terminal, for a malformed
// link) and the link button. With a graph in the page's fragment, types it into the first run's
// first pass.
export function StartLinks(page) {
  const read = ReadGraphLink(location.hash);
  if (read.error) page.note(Texts.malformed + read.error);
  const keys = read.graph ? GraphKeys(read.graph) : {entry: [], ends: []};
  let lines = keys.entry;  // still to type
  let holding = lines.length > 0;  // the student's keys are held back until the lines are read
  let firstRun = true, timer = null;
  let shown = null;  // the graph of the pass on screen, once its arcs are entered

  // While typing for the student, the student's own keys never reach the terminal; the terminal's
  // replies to the program still do.
  for (const type of ["keydown", "keypress", "input", "paste"]) {
    window.addEventListener(type, (event) => {
      if (!holding) return;
      event.preventDefault();
      event.stopImmediatePropagation();
    }, true);
  }

  const label = page.button.textContent;
  page.button.addEventListener("click", async () => {
    const url = new URL(location.href);
    url.hash = GraphLink(shown);
    try {
      await CopyText(url.href);
      page.button.style.minWidth = `${page.button.offsetWidth}px`;  // the buttons stay where they are
      page.button.textContent = Texts.copied;
      setTimeout(() => { page.button.textContent = label; }, CopiedMs);
    } catch {
      window.prompt(Texts.copyByHand, url.href);
    }
  });

  return {
    // The program waits for a key with nothing typed ahead.
    programWaits() {
      if (lines.length === 0 || timer !== null) return;
      timer = setTimeout(() => page.whenShown(() => {
        timer = null;
        if (lines.length > 0) page.type(lines.shift());
      }), PaceMs);
    },
    // The program's pass `pass` came to `step` (app::TellStep) with `graph` as it stands.
    passStep(pass, step, graph) {
      if (step === "count") shown = null;
      if (step === "graph") shown = {lists: graph.lists, ends: null};
      if (step === "path") shown = graph;
      page.button.disabled = shown === null;
      if (!firstRun || pass !== 1) return;
      if (step === "graph" || step === "path") holding = false;
      if (step === "ends" && keys.ends.length > 0) [lines, holding] = [keys.ends, true];
    },
    // While typing for the student: keys the page gives itself (its key row) are held back too.
    holdsKeys() { return holding; },
    // A run ended: later runs start as usual; the button keeps the last graph until a new pass.
    runEnded() {
      clearTimeout(timer);
      [lines, holding, firstRun, timer] = [[], false, false, null];
    },
  };
}

// Puts `text` on the clipboard: the clipboard interface where the page may use it (a secure
// context), else the selection copied as the browser's Copy would.
function CopyText(text) {
  if (navigator.clipboard?.writeText) return navigator.clipboard.writeText(text);
  const field = document.createElement("textarea");
  field.value = text;
  document.body.append(field);
  field.select();
  const copied = document.execCommand("copy");
  field.remove();
  return copied ? Promise.resolve() : Promise.reject(new Error("the browser refused to copy"));
}
