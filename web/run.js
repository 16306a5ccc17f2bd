// The program's runs: each a fresh instance of the program (minpath.js), its input (web/input.js)
// and the calls its side of the terminal makes (terminal/web_platform.cpp, web/page_picture.cpp,
// web/page_graph.cpp).
import {InputQueue} from "./input.js";

// `page`: write(bytes) to the terminal, cellPixels() (a cell's size in device pixels),
// offerPicture(name, png, words), passesBefore() (the passes of the tab's session before this
// run) and passStep(inPass, link) (web/page_graph.cpp).
export function ProgramRuns(page) {
  let inputCame = null;  // wakes the program's wait for input
  let running = false;
  let resized = false;   // the cells' pixel size changed since the program last asked
  let wrote = false;     // this run has written to the terminal
  let errors = [];       // the lines this run has written on standard error

  const wake = () => inputCame?.();
  const input = InputQueue(wake);
  const programTerminal = {
    write(bytes) {
      wrote = true;
      page.write(bytes);
    },
    pendingInput: input.pending,
    takeInput: input.take,
    // Resolves once input or a resize is there, or after `timeoutMs` (< 0: no time limit).
    waitForInput(timeoutMs) {
      if (input.pending() > 0 || resized) return Promise.resolve();
      return new Promise((resolve) => {
        const timer = timeoutMs >= 0 ? setTimeout(done, timeoutMs) : null;
        function done() {
          clearTimeout(timer);
          inputCame = null;
          resolve();
        }
        inputCame = done;
      });
    },
    resizePending() { return resized; },
    takeResize() {
      const came = resized;
      resized = false;
      return came;
    },
    cellPixels: page.cellPixels,
    offerPicture: page.offerPicture,
    passesBefore: page.passesBefore,
    passStep: page.passStep,
  };

  return {
    // A fresh instance of the program, compiled (a promise).
    compile: () => createMinpath({programTerminal, printErr: (line) => errors.push(line)}),
    // What the page takes from the program (web/page_data.cpp), from an instance.
    data: async (pending) => JSON.parse((await pending).ccall("minpath_page_data", "string", [], [])),
    // Into the program's input, while it runs.
    type(text) {
      if (running) input.add(text);
    },
    running: () => running,
    // The program learns of a change of the cells' pixel size as a terminal program learns of a
    // resize: a signal that ends its wait, after which it asks for the size.
    resize() {
      resized = true;
      wake();
    },
    // Runs `pending` (from compile) with nothing typed ahead, as `minpath --graph form` when
    // `form` is not null. Resolves to its exit code, whether it wrote to the terminal (`shown`)
    // and its first line on standard error (`message`, "" for none).
    async run(pending, form) {
      input.clear();
      resized = false;  // a new program asks for the size as it starts
      [running, wrote, errors] = [true, false, []];
      let code;
      try {
        const program = await pending;
        code = await (form === null ? program.ccall("main", "number", ["number", "number"], [0, 0], {async: true})
                                    : program.ccall("minpath_main_graph", "number", ["string"], [form], {async: true}));
      } catch (error) {
        console.error("minpath:", error);
        code = 1;
      }
      running = false;
      return {code, shown: wrote, message: errors[0] ?? ""};
    },
  };
}
