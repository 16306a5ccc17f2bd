// The program's input handed over in slices (web/input.js): what the program reads of a long paste,
// turn by turn of the event loop, and Ctrl+C ahead of what it has not read.
// Usage: node input_test.mjs
import {test} from "node:test";
import assert from "node:assert/strict";

import {InputQueue, SliceBytes} from "../../web/input.js";

const Turn = () => new Promise((done) => setTimeout(done, 0));
const decoder = new TextDecoder();

// A queue and what its program has read; `read()` takes all there is now, as the program does
// before it waits.
function Program() {
  let came = 0;
  const queue = InputQueue(() => { came += 1; });
  const bytes = [];
  return {
    queue,
    came: () => came,
    read() {
      const taken = queue.take(queue.pending());
      bytes.push(...taken);
      return taken.length;
    },
    text: () => decoder.decode(Uint8Array.from(bytes)),
  };
}

test("a long paste reaches the program a slice at a time, each on a later turn, whole and in order", async () => {
  const program = Program();
  const paste = "12345678\r".repeat(30000) + "4\r";
  program.queue.add(paste);
  program.queue.add("x");  // typed after the paste
  assert.equal(program.came(), 1, "the first slice at once");
  const slices = [];
  for (let read = program.read(); read > 0; read = program.read()) {
    slices.push(read);
    assert.equal(program.read(), 0, "nothing more before the page's turn");
    await Turn();
  }
  assert.equal(program.text(), paste + "x");
  assert.deepEqual(slices.filter((size) => size > SliceBytes), [], "no slice larger than a slice");
  assert.equal(program.came(), slices.length, "the program woken for each slice");
});

test("keys typed while the program waits come at once, one by one as typed", () => {
  const program = Program();
  for (const key of ["1", "\r", "\x1b"]) {
    program.queue.add(key);
    assert.equal(program.read(), 1, JSON.stringify(key));
  }
  assert.equal(program.text(), "1\r\x1b");
});

test("Ctrl+C drops what the program has not read yet and comes next", async () => {
  const program = Program();
  program.queue.add("1\r".repeat(100000));
  program.read();
  await Turn();
  program.queue.add("\x03");
  assert.equal(program.read(), 1);
  assert.equal(program.text().at(-1), "\x03");
  await Turn();
  assert.equal(program.read(), 0, "the rest of the paste never comes");
  assert.equal(program.text(), "1\r".repeat(SliceBytes / 2) + "\x03");
});
