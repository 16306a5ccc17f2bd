// The page's layout and its pictures' pixels in headless chromium at real densities
// (--force-device-scale-factor): windows of phones upright and on their side, short windows, the
// key row of touch screens, pictures that land on the device's pixels, and box lines in the DOM
// renderer that meet across rows and are alike along a run.
// Usage: node layout_test.mjs <site folder> <texts program (tests/web/texts.cpp)>
import {test, after} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";

import {StartBrowser, Resize, ScreenPixels} from "./browser.mjs";
import {Await, Rows, WaitForText} from "./waits.mjs";

const site = process.argv[2];
// The screens' texts and the picture's colours, as the program has them.
const Texts = JSON.parse(execFileSync(process.argv[3], {encoding: "utf8"}));

// A browser for each density, started when first asked for.
const browsers = new Map();
async function BrowserAt(density) {
  if (!browsers.has(density)) browsers.set(density, await StartBrowser(site, {deviceScale: density}));
  return browsers.get(density);
}
after(async () => {
  for (const browser of browsers.values()) await browser.close();
});

// Where the terminal and each button of the page are (CSS pixels), those not shown left out.
const Places = (page) => page.evaluate(() => {
  const place = (element) => ({...element.getBoundingClientRect().toJSON(), name: element.textContent});
  return {
    window: {width: innerWidth, height: innerHeight},
    terminal: document.querySelector(".xterm-screen").getBoundingClientRect().toJSON(),
    buttons: [...document.querySelectorAll("#below button")].filter((button) => button.getClientRects().length > 0 &&
                                                                     getComputedStyle(button).visibility !== "hidden").map(place),
    keys: [...document.querySelectorAll("#keys button")].filter((key) => key.getClientRects().length > 0)
      .map((key) => ({...place(key), wide: key.classList.contains("wide")})),
    inputMode: window.minpath.terminal.textarea.getAttribute("inputmode"),
  };
});

const Inside = (rect, {width, height}) => rect.left >= 0 && rect.top >= 0 && rect.right <= width && rect.bottom <= height;
const Near = (a, b) => Math.abs(a - b) < 0.05;  // layout's units are 1/64 px

// The keys stand in an even grid: one size for all but the wide key, rows and columns evenly
// spaced, the wide key's edges on the grid's lines.
function AssertEvenGrid(keys) {
  const [first] = keys, narrow = keys.filter((key) => !key.wide);
  assert.ok(narrow.every((key) => Near(key.width, first.width) && Near(key.height, first.height)), "one size for every key");
  const lines = (values) => [...new Set(values.map((value) => value.toFixed(2)))].map(Number).sort((a, b) => a - b);
  for (const [starts, size] of [[lines(keys.map((key) => key.left)), first.width], [lines(keys.map((key) => key.top)), first.height]]) {
    const step = (starts.at(-1) - starts[0]) / (starts.length - 1);
    assert.ok(step >= size && starts.every((start, k) => Near(start, starts[0] + k * step)), `evenly spaced: ${starts}`);
  }
  const lefts = lines(narrow.map((key) => key.left)), rights = lines(narrow.map((key) => key.right));
  for (const wide of keys.filter((key) => key.wide))
    assert.ok(lefts.some((left) => Near(left, wide.left)) && rights.some((right) => Near(right, wide.right)),
              `the wide key on the grid: ${JSON.stringify(wide)}`);
}

// Phones upright and on their side (740 x 304: one under its browser's bars), a window too small
// for readable text and a laptop's. On touch screens the key row's keys are at least a finger's
// 44 CSS pixels, and a tap on the terminal opens no on-screen keyboard. Everything is inside the
// window but where the window is too small for more than the terminal.
const Windows = [
  {width: 390, height: 844, hasTouch: true}, {width: 412, height: 915, hasTouch: true},
  {width: 844, height: 390, hasTouch: true}, {width: 740, height: 304, hasTouch: true},
  {width: 320, height: 200, hasTouch: false, terminalOnly: true}, {width: 1024, height: 768, hasTouch: false},
];

test("every window: the terminal, its buttons and, on touch screens, keys of 44 x 44 CSS px in an even grid inside it, and no on-screen keyboard", async () => {
  const browser = await BrowserAt(3);
  for (const shape of Windows) {
    const size = `${shape.width} x ${shape.height}${shape.hasTouch ? " (touch)" : ""}`;
    const page = await browser.open("/", shape);
    await WaitForText(page, Texts.startMenu[1]);
    await page.keyboard.press("Escape");  // the ending line and its button shown too
    await Await(page, "no ending", () => window.minpath.exitCode() !== null);
    const places = await Places(page);
    assert.ok(Inside(places.terminal, places.window), `${size}: the terminal ${JSON.stringify(places.terminal)}`);
    if (!shape.terminalOnly)
      for (const button of places.buttons)
        assert.ok(Inside(button, places.window), `${size}: "${button.name}" ${JSON.stringify(button)}`);
    assert.equal(places.keys.length > 0, shape.hasTouch, `${size}: the key row on touch screens only`);
    assert.equal(places.inputMode, shape.hasTouch ? "none" : null, `${size}: the terminal's input mode`);
    for (const key of places.keys)
      assert.ok(key.width >= 44 && key.height >= 44, `${size}: "${key.name}" ${key.width} x ${key.height}`);
    if (shape.hasTouch) AssertEvenGrid(places.keys);
    await page.close();
  }
});

// ---- Pictures on the device's pixels ----

// The graph of the page's tests, typed by a link: 1→2 (5), 1→3 (7), 2→3 (1), 3→1 (3); vertex 4 alone.
const GraphLink = "#g=4;2:5,3:7;3:1;1:3;";

// Opens `path` in a window of `shape` with the graph's link and shows its picture.
async function ShowPicture(browser, path, shape) {
  const page = await browser.open(path + GraphLink, shape);
  await WaitForText(page, Texts.drawPrompt[1]);
  await page.keyboard.press("Enter");
  await Await(page, "no picture shown", () => window.minpath.images.getImageAtBufferCell(40, 12) !== undefined &&
                                              window.minpath.rows().every((row) => row.trim() === ""));
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return page;
}

// The pictures' layer: its canvas's pixels, where it is shown (CSS pixels) and the density.
const Layer = (page) => page.$eval(".xterm-image-layer", (canvas) => ({
  width: canvas.width, height: canvas.height, shown: canvas.getBoundingClientRect().toJSON(), density: devicePixelRatio,
}));

// The terminal's screen as a screenshot shows it, in device pixels: the pixels in none of the 16 PC
// colours (a sixel gives colours in percent, one off at most in each channel), and the first and
// last column of the middle row that are not black (the picture's ground).
async function ScreenColours(page) {
  const shot = await page.screenshot({encoding: "base64"});
  return page.evaluate(async (png, palette) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const screen = document.querySelector(".xterm-screen").getBoundingClientRect();
    const [left, top, right, bottom] = [screen.left, screen.top, screen.right, screen.bottom].map((v) => Math.round(v * devicePixelRatio));
    const canvas = Object.assign(document.createElement("canvas"), {width: right - left, height: bottom - top});
    const context = canvas.getContext("2d");
    context.drawImage(image, -left, -top);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const colours = palette.map((hex) => [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16)));
    const pc = (at) => colours.some((colour) => colour.every((level, k) => Math.abs(level - data[at + k]) <= 1));
    let blends = 0;
    for (let at = 0; at < data.length; at += 4) blends += pc(at) ? 0 : 1;
    const middle = Math.floor(canvas.height / 2) * canvas.width * 4;
    const ground = [];
    for (let x = 0; x < canvas.width; ++x)
      if (data[middle + 4 * x] + data[middle + 4 * x + 1] + data[middle + 4 * x + 2] > 0) ground.push(x);
    return {width: canvas.width, blends, first: ground[0], last: ground.at(-1)};
  }, shot, Texts.palette);
}

test("a picture at 2.625 and 3 device pixels per CSS pixel in either renderer: the layer as large as shown, no blended pixel, the picture centred", async () => {
  for (const density of [2.625, 3]) {
    const browser = await BrowserAt(density);
    for (const path of ["/", "/?renderer=dom"]) {
      const at = `${density}x ${path}`;
      const page = await ShowPicture(browser, path, {width: 1024, height: 768});
      const layer = await Layer(page);
      const device = (css) => css * layer.density;
      const whole = (value) => Math.abs(value - Math.round(value)) < 0.05;
      assert.ok(Near(device(layer.shown.width), layer.width) && Near(device(layer.shown.height), layer.height) &&
                whole(device(layer.shown.left)) && whole(device(layer.shown.top)),
                `${at}: the layer's pixels on the device's: ${JSON.stringify(layer)}`);
      const screen = await ScreenColours(page);
      assert.equal(screen.blends, 0, `${at}: blended pixels`);
      assert.ok(Math.abs(screen.first - (screen.width - 1 - screen.last)) <= 1, `${at}: the picture off centre: ${JSON.stringify(screen)}`);
      await page.close();
    }
  }
});

// ---- Box lines in the DOM renderer ----

// The title in the DOM renderer at `density` and every font size from the page's smallest up:
// check(pixels, at) of the device pixels of its cells from `from` to `to` (columns from the
// title's start, the last left out) in `rows` rows from its line `line`.
async function TitleAtEveryFontSize(density, {line, from, to, rows}, check) {
  const page = await (await BrowserAt(density)).open("/?renderer=dom", {width: 1024, height: 768});
  const text = Texts.title[line];
  await WaitForText(page, text);
  const screen = await Rows(page), row = screen.findIndex((shown) => shown.includes(text));
  const start = screen[row].indexOf(text);
  for (let size = 4; size <= 24; ++size) {
    const rect = await page.evaluate(async (size, [first, last], [left, right]) => {
      window.minpath.terminal.options.fontSize = size;
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      const [top, bottom] = [first, last].map((at) => document.querySelector(".xterm-rows").children[at].getBoundingClientRect());
      const width = top.width / window.minpath.terminal.cols;
      return {x: top.left + left * width, y: top.top, width: (right - left) * width, height: bottom.bottom - top.top};
    }, size, [row, row + rows - 1], [start + from, start + to]);
    check(await ScreenPixels(page, rect), `${density}x, font ${size} px, ${JSON.stringify(rect)}`);
  }
  await page.close();
}

// The title's left border, one cell wide and the two rows of its middle lines high: its strokes
// drawn, and each row of device pixels alike, the seam between the rows too (the renderer's rows
// are whole device pixels high, not the font's line height). The pixel rows at the rect's top and
// bottom edges may take some of the rows around.
test("box lines in the DOM renderer at 1x and 3x: a column of the title's border shows no gap between rows at any font size", async () => {
  const [, first, second] = Texts.title;
  const border = first.search(/\S/);
  assert.equal(second.search(/\S/), border, "the middle lines' borders in one column");
  for (const density of [1, 3]) {
    await TitleAtEveryFontSize(density, {line: 1, from: border, to: border + 1, rows: 2}, (shot, at) => {
      const pixels = shot.slice(1, -1).map((line) => line.join());
      assert.ok(new Set(pixels[0].split(",")).size > 1, `${at}: no border drawn`);
      const unlike = pixels.map((line, y) => (line === pixels[0] ? -1 : y + 1)).filter((y) => y >= 0);
      assert.deepEqual(unlike, [], `${at}: pixel rows unlike the first`);
    });
  }
});

// The title's top border between its corners, a run of one character: its lines drawn, and every
// column of device pixels across it alike (the renderer's cells start at fractional device pixels,
// where the browser would blend each glyph on its own). The pixel columns and rows at the rect's
// edges may take some of the corners and the rows around.
test("box lines in the DOM renderer at 1x and 3x: a run of the title's top border shows one pattern of pixel columns at any font size", async () => {
  const [border] = Texts.title, first = border.search(/\S/), last = border.trimEnd().length - 1;
  assert.equal(new Set(border.slice(first + 1, last)).size, 1, "one character between the corners");
  for (const density of [1, 3]) {
    await TitleAtEveryFontSize(density, {line: 0, from: first + 1, to: last, rows: 1}, (shot, at) => {
      const pixels = shot.slice(1, -1);
      const columns = pixels[0].map((_, x) => pixels.map((line) => line[x]).join()).slice(1, -1);
      assert.ok(new Set(columns[0].split(",")).size > 1, `${at}: no line drawn`);
      assert.equal(new Set(columns).size, 1, `${at}: patterns of pixel columns`);
    });
  }
});

// The cells a picture covers: first and last column of the middle row, first and last row of the
// middle column (from 0), and its size in pixels.
const Covered = (page) => page.evaluate(() => {
  const {images} = window.minpath;
  const image = images.getImageAtBufferCell(40, 12);
  const covered = (cells) => cells.filter((cell) => images.getImageAtBufferCell(...cell) !== undefined);
  const columns = covered(Array.from({length: 80}, (_, column) => [column, 12])).map(([column]) => column);
  const rows = covered(Array.from({length: 25}, (_, row) => [40, row])).map(([, row]) => row);
  return {width: image.width, height: image.height, columns: [columns[0], columns.at(-1)], rows: [rows[0], rows.at(-1)]};
});

// What the picture shown shows a reader, in CSS pixels (its pixels are the device's, shown one
// for one, as the test above makes sure): the height of each vertex number (the label colour on
// its disc) and the thinnest crossing of an arc (a run of the arc colour between the ground on
// both sides, across rows and columns).
async function Legibility(page) {
  return page.evaluate((palette, {background, arc, disc, label}) => {
    const image = window.minpath.images.getImageAtBufferCell(40, 12);
    const [width, height] = [image.width, image.height];
    const canvas = Object.assign(document.createElement("canvas"), {width, height});
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, width, height).data;
    const colours = palette.map((hex) => [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16)));
    const pc = new Int8Array(width * height).map((_, at) =>
      colours.findIndex((colour) => colour.every((level, k) => Math.abs(level - data[4 * at + k]) <= 1)));
    // The discs: the regions of the disc colour, each with its bounds.
    const seen = new Uint8Array(width * height), discs = [];
    for (let start = 0; start < pc.length; ++start) {
      if (pc[start] !== disc || seen[start]) continue;
      const bounds = {top: height, bottom: -1, left: width, right: -1}, stack = [start];
      for (seen[start] = 1; stack.length > 0;) {
        const at = stack.pop(), x = at % width, y = Math.floor(at / width);
        Object.assign(bounds, {top: Math.min(bounds.top, y), bottom: Math.max(bounds.bottom, y),
                               left: Math.min(bounds.left, x), right: Math.max(bounds.right, x)});
        for (const next of [x > 0 ? at - 1 : -1, x < width - 1 ? at + 1 : -1, at - width, at + width])
          if (next >= 0 && next < pc.length && !seen[next] && pc[next] === disc) stack.push(next), seen[next] = 1;
      }
      discs.push(bounds);
    }
    // A digit's closed counter (of a 4, say) is a region of its own, inside its disc's bounds.
    const within = (inner, outer) => inner !== outer && inner.top >= outer.top && inner.bottom <= outer.bottom &&
                                     inner.left >= outer.left && inner.right <= outer.right;
    const numbers = discs.filter((region) => !discs.some((other) => within(region, other))).map(({top, bottom, left, right}) => {
      const rows = [];
      for (let y = top; y <= bottom; ++y)
        for (let x = left; x <= right; ++x) if (pc[y * width + x] === label) rows.push(y);
      return rows.length === 0 ? 0 : (Math.max(...rows) - Math.min(...rows) + 1) / devicePixelRatio;
    }).filter((number) => number > 0);
    let thinnest = Infinity;
    for (const [along, across, at] of [[width, height, (a, b) => b * width + a], [height, width, (a, b) => a * width + b]])
      for (let line = 0; line < across; ++line)
        for (let a = 1, start = -1; a < along; ++a) {
          const [before, here] = [pc[at(a - 1, line)], pc[at(a, line)]];
          if (here === arc && before === background) start = a;
          else if (here === background && before === arc && start >= 0) thinnest = Math.min(thinnest, a - start);
          if (here !== arc) start = here === background ? start : -1;
        }
    return {numbers, thinnestArc: thinnest / devicePixelRatio};
  }, Texts.palette, Texts.pictureColours);
}

test("a phone at 3x upright, turned on its side and back under a picture: numbers of 9 CSS px and arcs of 1 at least, the terminal refitted, the picture redrawn", async () => {
  const browser = await BrowserAt(3);
  const upright = {width: 390, height: 844, hasTouch: true}, side = {width: 844, height: 390, hasTouch: true};
  const page = await ShowPicture(browser, "/", upright);
  let last = null;
  for (const shape of [upright, side, upright]) {
    const size = `${shape.width} x ${shape.height}`;
    if (last) {
      await Resize(page, shape);
      await page.waitForFunction((before) => window.minpath.images.getImageAtBufferCell(40, 12)?.width !== before,
                                 {timeout: 10000, polling: 50}, last.width)
          .catch(() => assert.fail(`${size}: the picture not redrawn`));
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    }
    const places = await Places(page);
    for (const rect of [places.terminal, ...places.buttons])
      assert.ok(Inside(rect, places.window), `${size}: ${JSON.stringify(rect)}`);
    last = await Covered(page);
    assert.ok(last.columns[0] >= 0 && last.columns[1] <= 79 && last.rows[0] >= 0 && last.rows[1] <= 24, JSON.stringify(last));
    const seen = await Legibility(page);
    assert.ok(seen.numbers.length === 4 && seen.numbers.every((number) => number >= 9) && seen.thinnestArc >= 1,
              `${size}: ${JSON.stringify(seen)}`);
  }
  await page.close();
});

test("a large screen at 2x: the picture covers the cells it covers at 1x", async () => {
  const covered = [];
  for (const density of [1, 2]) {
    const page = await ShowPicture(await BrowserAt(density), "/", {width: 2560, height: 1440});
    covered.push(await Covered(page));
    await page.close();
  }
  const [single, double] = covered;
  assert.deepEqual([double.columns, double.rows], [single.columns, single.rows], JSON.stringify(covered));
  assert.ok(double.width > single.width, JSON.stringify(covered));
});

// A zoom to 150 % (the same window in a third fewer CSS pixels, each of 1.5 device pixels): the
// refitted cells have as many device pixels as before, and the picture is drawn anew for the new
// density all the same.
test("a zoom to 150 %: the picture drawn anew for the density, its numbers 9 CSS px high at least", async () => {
  const page = await ShowPicture(await BrowserAt(1), "/", {width: 1000, height: 700});
  const cell = () => page.evaluate(() => window.minpath.cellSize().device);
  const cellBefore = await cell();
  await page.evaluate(() => { window.shownBefore = window.minpath.images.getImageAtBufferCell(40, 12); });
  const session = await page.createCDPSession();
  await session.send("Emulation.setDeviceMetricsOverride", {width: 667, height: 467, deviceScaleFactor: 1.5, mobile: false});
  await page.waitForFunction(() => ![undefined, window.shownBefore].includes(window.minpath.images.getImageAtBufferCell(40, 12)),
                             {timeout: 10000, polling: 50})
      .catch(() => assert.fail("the picture not drawn anew"));
  assert.deepEqual(await cell(), cellBefore, "the cells' device pixels as before the zoom");
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const seen = await Legibility(page);
  assert.ok(seen.numbers.length === 4 && seen.numbers.every((number) => number >= 9), JSON.stringify(seen));
  await page.close();
});
