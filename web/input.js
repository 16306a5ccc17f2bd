// The program's input (keys typed and pasted, the page's answers to the program's questions),
// handed to the program a slice at a time: the program reads a slice, and the next one comes on a
// later turn of the page's event loop, so that a long paste never holds the page up; its keys and
// its drawing come between the slices. Ctrl+C is the terminal's interrupt key: it drops what the
// program has not read yet and comes next.

export const SliceBytes = 4096;
const Interrupt = 3;  // Ctrl+C
const encoder = new TextEncoder();

// `came()` is called when a slice is there to read.
export function InputQueue(came) {
  let slice = new Uint8Array(0), read = 0;  // the slice handed over, and how much of it is read
  let queued = [];      // what is to come after it (Uint8Arrays)
  let handing = null;   // the timer that hands the next slice over

  function Clear() {
    clearTimeout(handing);
    [slice, read, queued, handing] = [new Uint8Array(0), 0, [], null];
  }

  function Hand() {
    handing = null;
    slice = new Uint8Array(Math.min(SliceBytes, queued.reduce((size, part) => size + part.length, 0)));
    for (let filled = 0; filled < slice.length;) {
      const part = queued[0].subarray(0, slice.length - filled);
      slice.set(part, filled);
      filled += part.length;
      if (part.length === queued[0].length) queued.shift();
      else queued[0] = queued[0].subarray(part.length);
    }
    read = 0;
    came();
  }

  return {
    add(text) {
      const bytes = encoder.encode(text);
      if (bytes.length === 1 && bytes[0] === Interrupt) Clear();
      queued.push(bytes);
      if (read === slice.length && handing === null) Hand();
    },
    pending: () => slice.length - read,
    // Up to `size` bytes of the slice; the next slice once this one is read.
    take(size) {
      const taken = slice.slice(read, read + size);
      read += taken.length;
      if (read === slice.length && queued.length > 0 && handing === null) handing = setTimeout(Hand, 0);
      return taken;
    },
    clear: Clear,
  };
}
