// The page end to end in headless chromium: keys typed into the page as a person types them, the
// terminal's rows read back from its buffer (or from the DOM renderer's rows), the ending line.
// Usage: node page_test.mjs <site folder> <texts program (tests/web/texts.cpp)>
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {readFileSync, existsSync, readdirSync} from "node:fs";
import {join} from "node:path";
import {inflateSync} from "node:zlib";

import {StartBrowser, ScreenPixels} from "./browser.mjs";
import {Screen, Sleep, Await, WaitForText} from "./waits.mjs";
import {Texts, Asked, EndingLine, WaitForEnding, PictureShown, TypeLines, ToVertexCount, EnterGraph, AssertReport}
  from "./dialogue.mjs";
import {Texts as LinkTexts} from "../../web/link.js";

const site = process.argv[2];
// `row` with `text` written over it from character `column` on (from 1).
const Overwritten = (row, column, text) => {
  const characters = [...row];
  characters.splice(column - 1, [...text].length, ...text);
  return characters.join("");
};
// An arc lists' row with the head typed in it and, behind it, the text of its length cell.
const ArcRow = (head, text = "") =>
  Overwritten(Overwritten(Texts.emptyRow, Texts.headColumn, head), Texts.lengthColumn, text);
// The PC colour p is written as ANSI colour AnsiOf[p]; the PC colours as "#RRGGBB" in PC order.
const {ansiOf: AnsiOf, palette: PcColours} = Texts;
let browser;
before(async () => { browser = await StartBrowser(site); });
after(async () => { await browser.close(); });

// Where the buttons under the terminal are (CSS pixels).
const ButtonPlaces = (page) => page.$$eval("#below > button", (buttons) => buttons.map((button) => button.getBoundingClientRect().toJSON()));

// Where the label `digit` stands on its disc in the terminal's buffer: [column, row] from 1.
const FindLabel = (page, digit) => page.evaluate((wanted, label, disc) => {
  const buffer = window.minpath.terminal.buffer.active;
  for (let row = 0; row < 25; ++row) {
    const line = buffer.getLine(row);
    for (let column = 0; column < 80; ++column) {
      const cell = line.getCell(column);
      if (cell.getChars() === wanted && cell.getFgColor() === label && cell.getBgColor() === disc) return [column + 1, row + 1];
    }
  }
  return [0, 0];
}, digit, AnsiOf[Texts.pictureColours.label], AnsiOf[Texts.pictureColours.disc]);

// Clicks the button that saves the picture and gives the downloaded file's bytes once it is there.
async function DownloadPicture(page, name) {
  await page.click("#save");
  const file = join(browser.downloads, name);
  for (const started = Date.now(); !existsSync(file); await new Promise((done) => setTimeout(done, 20)))
    if (Date.now() - started > 5000) assert.fail(`${name} never downloaded`);
  return readFileSync(file);
}

// A PNG file's header fields, its palette's size and its pixels' colours ("#RRGGBB"); 4-bit
// paletted, unfiltered rows only (what the program writes).
function DecodePng(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A], "the PNG signature");
  const chunks = {IDAT: Buffer.alloc(0)};
  for (let at = 8; at < bytes.length; at += 12 + bytes.readUInt32BE(at)) {
    const type = bytes.toString("latin1", at + 4, at + 8), data = bytes.subarray(at + 8, at + 8 + bytes.readUInt32BE(at));
    chunks[type] = type === "IDAT" ? Buffer.concat([chunks.IDAT, data]) : data;
  }
  const header = {width: chunks.IHDR.readUInt32BE(0), height: chunks.IHDR.readUInt32BE(4), depth: chunks.IHDR[8],
                  colourType: chunks.IHDR[9]};
  const palette = Array.from({length: chunks.PLTE.length / 3},
                             (_, i) => "#" + chunks.PLTE.subarray(3 * i, 3 * i + 3).toString("hex").toUpperCase());
  const data = inflateSync(chunks.IDAT), stride = 1 + Math.ceil(header.width / 2);
  const colour = (x, y) => {
    assert.equal(data[y * stride], 0, "row filter none");
    const byte = data[y * stride + 1 + (x >> 1)];
    return palette[x % 2 === 0 ? byte >> 4 : byte & 15];
  };
  return {header, colours: palette.length, colour};
}

// ---- The tests ----

// The widget's insides (web/widget_internals.js) tried on the pinned versions of the widget and its
// addons, in both renderers, on terminals of their own: a cell's size fits the screen's, the hidden
// cursor is seen, and a sixel picture is laid onto cells by the size the page gives the addon.
test("the widget's insides the page reaches into are there in the pinned versions", async () => {
  const page = await browser.open("/?renderer=dom&pictures=cells");
  const found = await page.evaluate(async () => {
    const [{Terminal}, {ImageAddon}, {WebglAddon}, inside] = await Promise.all(
        ["./xterm.mjs", "./addon-image.mjs", "./addon-webgl.mjs", "./widget_internals.js"].map((script) => import(script)));
    const renderers = document.createElement("canvas").getContext("webgl2") ? ["dom", "webgl"] : ["dom"];
    const found = {};
    for (const renderer of renderers) {
      const parent = document.body.appendChild(document.createElement("div"));
      const terminal = new Terminal({cols: 10, rows: 4, fontSize: 20});
      terminal.open(parent);
      if (renderer === "webgl") terminal.loadAddon(new WebglAddon());
      const images = new ImageAddon();
      terminal.loadAddon(images);
      inside.ImagesInDevicePixels(terminal, images);
      const cell = inside.CellSize(terminal);
      const screen = parent.querySelector(".xterm-screen").getBoundingClientRect();
      const hidden = [inside.CursorHidden(terminal)];
      const width = 2 * inside.CellPixels(terminal).width + 1;  // a picture on three cells' pixels
      const write = (text) => new Promise((done) => terminal.write(text, done));
      await write("\x1b[?25l");
      hidden.push(inside.CursorHidden(terminal));
      // The addon drops pictures until its decoder has started: drawn again until one is seen (the
      // decoder may take seconds to start on a loaded machine; the test's own limit ends a wait
      // that never ends).
      for (let tries = 0; !images.getImageAtBufferCell(0, 0) && tries < 300; ++tries) {
        await write(`\x1b[H\x1bP0;0;0q"1;1;${width};6#1;2;100;0;0#1!${width}~\x1b\\`);
        await new Promise((done) => setTimeout(done, 100));
      }
      const covered = [0, 1, 2, 3].filter((column) => images.getImageAtBufferCell(column, 0) !== undefined);
      found[renderer] = {columns: Math.round(screen.width / cell.css.width), rows: Math.round(screen.height / cell.css.height),
                         density: Math.round(100 * cell.device.width / cell.css.width / devicePixelRatio) / 100, hidden, covered};
      terminal.dispose();
      parent.remove();
    }
    return found;
  });
  for (const [renderer, seen] of Object.entries(found))
    assert.deepEqual(seen, {columns: 10, rows: 4, density: 1, hidden: [false, true], covered: [0, 1, 2]}, renderer);
  await page.close();
});

test("a whole pass: the pictures in sixel, the path found, Esc ends with code 0, Enter starts again", async () => {
  const page = await browser.open("/");
  assert.equal(await page.evaluate(() => document.activeElement.classList.contains("xterm-helper-textarea")), true,
               "the terminal has the focus from the start");
  assert.deepEqual(await page.evaluate(() => [window.minpath.renderer, document.fonts.check('16px "DejaVu Sans Mono"', "Ё╔■►")]),
                   [await page.evaluate(() => document.createElement("canvas").getContext("webgl2") ? "webgl" : "dom"), true],
                   "WebGL draws where the browser has it, in the page's own font");
  assert.equal(await page.$eval("#plain-http", (line) => line.hidden), true, "no word of https on 127.0.0.1");
  await EnterGraph(page);
  assert.equal(await page.$eval("#save", (button) => button.disabled), true, "no picture to save before the first");
  await page.keyboard.press("Enter");
  await PictureShown(page);

  // The graph's picture as the program writes it into a folder: 640 x 480, 4-bit paletted in the
  // PC colours: the ground, vertex 1's disc at the ellipse's right end (626, 239).
  assert.equal(await page.$eval("#picture-words", (region) => region.textContent), "Граф: 4 вершины; дуги 1→2 (5), 1→3 (7), 2→3 (1), 3→1 (3)",
               "the picture in words for screen readers");
  const png = DecodePng(await DownloadPicture(page, "minpath-01-graph.png"));
  assert.deepEqual([png.header, png.colours], [{width: 640, height: 480, depth: 4, colourType: 3}, 16]);
  const {background, disc} = Texts.pictureColours;
  assert.deepEqual([png.colour(5, 5), png.colour(626, 231), png.colour(632, 239)],
                   [PcColours[background], PcColours[disc], PcColours[disc]]);
  assert.equal(await page.evaluate(() => document.activeElement.classList.contains("xterm-helper-textarea")), true,
               "the terminal has the focus back after the click");

  await page.keyboard.type("x");  // any key closes the picture
  await WaitForText(page, Asked(Texts.startVertex));
  await TypeLines(page, ["1"]);
  await WaitForText(page, Asked(Texts.endVertex));
  await TypeLines(page, ["3"]);
  await AssertReport(page, Texts.pathHeadline136, ["1", "2", "3"]);

  await page.keyboard.press("Enter");  // the path's picture
  await PictureShown(page);
  assert.equal(DecodePng(await DownloadPicture(page, "minpath-01-path.png")).header.width, 640);
  assert.equal(await page.$eval("#picture-words", (region) => region.textContent), "Путь: 1→2→3, длина 6");
  await page.keyboard.press("Space");
  await WaitForText(page, Texts.continueMenu[1]);
  const buttons = await ButtonPlaces(page);
  await page.keyboard.press("Escape");
  assert.deepEqual(await WaitForEnding(page), [EndingLine, 0]);
  assert.ok((await Screen(page)).includes(Texts.continueMenu[1]), "the last screen stays");
  assert.deepEqual(await ButtonPlaces(page), buttons, "the buttons stay where they were");
  assert.equal(await page.evaluate(() => window.minpath.cursorHidden()), true,
               "the program's cursor is gone");

  await new Promise((done) => setTimeout(done, 300));  // Esc's release has come and gone
  assert.equal(await page.evaluate(() => window.minpath.runs), 1);
  assert.deepEqual(await page.evaluate(() => [window.minpath.ending(), window.minpath.exitCode()]), [EndingLine, 0]);
  await page.keyboard.press("Enter");
  await WaitForText(page, Texts.startMenu[1]);
  assert.equal(await page.evaluate(() => window.minpath.ending()), "", "the ending line is gone in the new run");
  assert.deepEqual(readdirSync(browser.downloads).sort(), ["minpath-01-graph.png", "minpath-01-path.png"],
                   "the keys typed never saved a picture");
  await page.close();
});

test("the character picture with ?pictures=cells in the DOM renderer: no image addon, the labels in place", async () => {
  const page = await browser.open("/?renderer=dom&pictures=cells");
  assert.deepEqual(await page.evaluate(() => [window.minpath.images, window.minpath.renderer]), [null, "dom"]);
  await EnterGraph(page);
  await page.keyboard.press("Enter");
  await Await(page, "no character picture in the DOM rows", () => {
    const rows = document.querySelectorAll(".xterm-rows > div");
    return rows.length === 25 && rows[1].textContent.includes("4");
  });
  const domRows = await page.$$eval(".xterm-rows > div", (rows) => rows.map((row) => row.textContent.replaceAll("\u00a0", " ")));
  // The picture takes the shape of the page's cells: vertex 1 at the right end of the middle
  // row and 3 at its left end, 2 at the bottom and 4 at the top of the middle column.
  const labels = [];
  for (const digit of ["1", "2", "3", "4"]) labels.push(await FindLabel(page, digit));
  const [one, two, three, four] = labels;
  assert.equal(domRows[one[1] - 1][one[0] - 1], "1");
  assert.deepEqual([one[1], three[1], two[1], four[1]], [13, 13, 24, 2]);
  assert.equal(two[0], four[0]);
  assert.ok(Math.abs(one[0] + three[0] - 2 * two[0]) <= 1, `${one} and ${three} about column ${two[0]}`);
  assert.ok(one[0] > 60 && three[0] < 20, `${one} and ${three}`);
  await page.close();
});

test("Ctrl+C ends the program with code 255 and keeps its screen; the button starts again", async () => {
  const page = await browser.open("/?pictures=cells&renderer=dom");
  await ToVertexCount(page);
  await page.keyboard.type("7");
  await page.keyboard.down("Control");
  await page.keyboard.press("c");
  await page.keyboard.up("Control");
  assert.deepEqual(await WaitForEnding(page), [EndingLine, 255]);
  assert.ok((await Screen(page)).includes(Asked(Texts.vertexCount) + "7"));
  await page.click("#again");
  await ToVertexCount(page);  // the keys go to the new run
  await page.close();
});

test("a paste of a megabyte of lines by Ctrl+V, then Ctrl+C: the program ends with code 255, the paste never in the widget's text field", async () => {
  const page = await browser.open("/?pictures=cells&renderer=dom");
  await ToVertexCount(page);
  await page.evaluate(() => {
    window.fieldLongest = 0;
    window.minpath.terminal.textarea.addEventListener("input", (event) => {
      window.fieldLongest = Math.max(window.fieldLongest, event.target.value.length);
    });
    return navigator.clipboard.writeText("12345678\r\n".repeat(100000));
  });
  await page.keyboard.down("Control");
  await page.keyboard.press("v", {commands: ["paste"]});
  await page.keyboard.press("c");
  await page.keyboard.up("Control");
  assert.deepEqual(await WaitForEnding(page), [EndingLine, 255]);
  assert.equal(await page.evaluate(() => window.fieldLongest), 0);
  await page.close();
});

test("the keys of the dialogue reach the program, not the browser", async () => {
  const page = await browser.open("/");
  await ToVertexCount(page);
  await page.evaluate(() => {
    window.unhandled = [];
    window.addEventListener("keydown", (event) => { if (!event.defaultPrevented) window.unhandled.push(event.key); });
  });
  for (const key of ["Tab", "ArrowUp", "F1", "F5", "F10"]) await page.keyboard.press(key);
  for (const letter of ["a", "d", "f", "s"]) {
    await page.keyboard.down("Control");
    await page.keyboard.press(letter);
    await page.keyboard.up("Control");
  }
  await page.keyboard.type("12");
  await page.keyboard.press("Backspace");
  await WaitForText(page, Asked(Texts.vertexCount) + "1 ");
  assert.deepEqual((await page.evaluate(() => window.unhandled)).filter((key) => key !== "Control"), []);
  await page.keyboard.press("Backspace");
  await TypeLines(page, ["4"]);
  await WaitForText(page, Texts.arcHelp[2]);
  await page.close();
});

// The PC colour p is written as ANSI colour AnsiOf[p] (console/colours.h): that slot must show p's RGB.
test("the theme's ANSI slots carry the 16 PC colours", async () => {
  const slots = ["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white", "brightBlack", "brightRed",
                 "brightGreen", "brightYellow", "brightBlue", "brightMagenta", "brightCyan", "brightWhite"];
  const page = await browser.open("/?renderer=dom");
  const theme = await page.evaluate(() => window.minpath.terminal.options.theme);
  PcColours.forEach((rgb, colour) => assert.equal(theme[slots[AnsiOf[colour]]].toUpperCase(), rgb, `PC colour ${colour}`));
  await page.close();
});

test("the font is the window's alone: the same size opened at a size as resized to it from smaller or larger", async () => {
  const size = {width: 1366, height: 768};
  const fonts = [];
  for (const first of [size, {width: 700, height: 500}, {width: 2000, height: 1100}, {width: 1367, height: 769}]) {
    const page = await browser.open("/?renderer=dom", first);
    await WaitForText(page, Texts.startMenu[1]);
    if (first !== size) {
      await page.setViewport(size);
      await Await(page, "the window never resized", ({width}) => innerWidth === width, size);
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    }
    fonts.push(await page.evaluate(() => window.minpath.terminal.options.fontSize));
    await page.close();
  }
  assert.deepEqual(fonts, fonts.map(() => fonts[0]), "fresh, from smaller, from larger, from a pixel larger");
});

test("a window smaller than 80 x 25 cells and back: still 80 x 25, the font scaled to fit", async () => {
  const page = await browser.open("/?renderer=dom", {width: 1024, height: 768});
  await WaitForText(page, Texts.startMenu[1]);
  const measure = () => page.evaluate(() => {
    const screen = document.querySelector(".xterm-screen").getBoundingClientRect();
    const {terminal} = window.minpath;
    return {columns: terminal.cols, rows: terminal.rows, font: terminal.options.fontSize, right: screen.right,
            bottom: screen.bottom, rowElements: document.querySelectorAll(".xterm-rows > div").length};
  });
  const large = await measure();
  assert.equal(large.right <= 1024 && large.bottom <= 768, true, JSON.stringify(large));

  await page.setViewport({width: 320, height: 200});
  await Await(page, "no smaller font", (before) => window.minpath.terminal.options.fontSize < before, large.font);
  const small = await measure();
  assert.deepEqual([small.columns, small.rows, small.rowElements], [80, 25, 25]);
  assert.equal(small.right <= 320 && small.bottom <= 200, true, JSON.stringify(small));
  assert.ok(!(await Screen(page)).includes(Texts.tooSmall), "no message for a small window");

  await page.setViewport({width: 1024, height: 768});
  await Await(page, "the font not back", (before) => window.minpath.terminal.options.fontSize === before, large.font);
  assert.deepEqual(await measure(), large);
  await page.keyboard.press("Enter");
  await WaitForText(page, Asked(Texts.vertexCount));
  await page.close();
});

// ---- The page around the program: sizes, cursor, focus, clipboard, touch, density, the end ----

// The picture the sixel addon shows: its size in pixels, the cells it covers (first and last
// column of the middle row, first and last row of the middle column, from 0; -1 when none) and a
// cell's size in CSS and device pixels.
const ShownPicture = (page) => page.evaluate(() => {
  const {images, terminal} = window.minpath;
  const image = images.getImageAtBufferCell(40, 12);
  const covered = (cells) => cells.filter((cell) => images.getImageAtBufferCell(...cell) !== undefined);
  const columns = covered(Array.from({length: 80}, (_, column) => [column, 12])).map(([column]) => column);
  const rows = covered(Array.from({length: 25}, (_, row) => [40, row])).map(([, row]) => row);
  const {css, device} = window.minpath.cellSize();
  return {width: image?.width, height: image?.height, columns: [columns[0] ?? -1, columns.at(-1) ?? -1],
          rows: [rows[0] ?? -1, rows.at(-1) ?? -1], css, device};
});

// The whole picture is on the screen, on as many cells as its pixels need.
function AssertWhollyShown(picture) {
  const [first, last] = picture.columns, [top, bottom] = picture.rows;
  assert.equal(first >= 0 && last <= 79 && top >= 0 && bottom <= 24, true, JSON.stringify(picture));
  assert.equal(last - first + 1, Math.ceil(picture.width / picture.device.width), JSON.stringify(picture));
  assert.equal(bottom - top + 1, Math.ceil(picture.height / picture.device.height), JSON.stringify(picture));
}

// The cursor's cell: its place in CSS pixels, whether it is blank, and its background's PC colour.
const CursorCell = (page) => page.evaluate((ansiOf) => {
  const {terminal} = window.minpath;
  const buffer = terminal.buffer.active;
  const cell = buffer.getLine(buffer.cursorY).getCell(buffer.cursorX);
  const size = window.minpath.cellSize().css;
  const screen = document.querySelector(".xterm-screen").getBoundingClientRect();
  return {clip: {x: screen.left + buffer.cursorX * size.width, y: screen.top + buffer.cursorY * size.height,
                 width: size.width, height: size.height},
          blank: cell.getChars().trim() === "", background: ansiOf.indexOf(cell.getBgColor())};
}, AnsiOf);

test("a window shrunk before a graph, and one resized under a picture: the picture fits, drawn for the new size", async () => {
  const page = await browser.open("/", {width: 1366, height: 768});
  await WaitForText(page, Texts.startMenu[1]);
  await page.setViewport({width: 800, height: 600});
  await EnterGraph(page);
  await page.keyboard.press("Enter");
  await PictureShown(page);
  const small = await ShownPicture(page);
  AssertWhollyShown(small);

  await page.setViewport({width: 1366, height: 768});
  await page.waitForFunction((before) => window.minpath.images.getImageAtBufferCell(40, 12)?.height > before,
                             {timeout: 10000, polling: 50}, small.height);
  const large = await ShownPicture(page);
  assert.equal(large.device.height > small.device.height, true, JSON.stringify([small, large]));
  AssertWhollyShown(large);
  await page.close();
});

test("the cursor is drawn in the text colour of its cell, seen on the arc lists' background, and blinks as the program asks", async () => {
  const page = await browser.open("/");
  await ToVertexCount(page);
  await TypeLines(page, ["4"]);
  await WaitForText(page, Texts.arcHelp[2]);
  await page.keyboard.press("Space");
  await WaitForText(page, Texts.arcListTitles[0]);
  const cell = await CursorCell(page);
  assert.equal(cell.blank, true, "the cursor waits on a blank cell");
  const background = PcColours[cell.background];
  // The cell seen again and again: with the cursor drawn (a pixel not the background) and without.
  const seen = new Set();
  for (const started = Date.now(); Date.now() - started < 3000 && seen.size < 2;)
    seen.add((await ScreenPixels(page, cell.clip)).flat().some((pixel) => pixel !== background));
  assert.deepEqual([...seen].sort(), [false, true], `the cursor's cell on the background ${background}: drawn, and not`);
  await page.close();
});

test("F2, named on the page, takes the focus to the buttons, where Tab goes on, and back to the terminal; the program sees none of it", async () => {
  const page = await browser.open("/?renderer=dom");
  await ToVertexCount(page);
  assert.equal(await page.$eval("#focus-key", (hint) => hint.offsetHeight > 0 && hint.textContent.includes("F2")), true);
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.className);
  await page.keyboard.press("F2");
  assert.equal(await focused(), "reader", "the first button that acts");
  await page.keyboard.press("Tab");
  assert.notEqual(await focused(), "xterm-helper-textarea", "Tab moves on among the page's controls");
  await page.keyboard.press("F2");
  assert.equal(await focused(), "xterm-helper-textarea");
  await page.keyboard.type("4");
  await WaitForText(page, Asked(Texts.vertexCount) + "4 ");
  await page.close();
});

test("keys after a click on the page's margin, or with the focus elsewhere, reach the program", async () => {
  const page = await browser.open("/");
  await ToVertexCount(page);
  await page.mouse.click(3, 3);
  await page.keyboard.type("1");
  await WaitForText(page, Asked(Texts.vertexCount) + "1");
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press("Backspace");
  await page.keyboard.type("4");
  await WaitForText(page, Asked(Texts.vertexCount) + "4");
  assert.equal(await page.evaluate(() => document.activeElement.classList.contains("xterm-helper-textarea")), true);
  await page.close();
});

test("a selection and Ctrl+C copy the text, the program goes on; Ctrl+V types the clipboard", async () => {
  const page = await browser.open("/?renderer=dom");
  await WaitForText(page, Texts.startMenu[1]);
  // The title's first words, and the first of them as what is selected.
  const words = Texts.title.map((line) => line.replace(/[^\p{L} ]/gu, "").trim()).find((line) => line !== "");
  const word = words.split(" ")[0];
  const [column, row] = await page.evaluate((words, word) => {
    const rows = window.minpath.rows();
    const row = rows.findIndex((text) => text.includes(words));
    return [rows[row].indexOf(word), row];
  }, words, word);
  const cell = await page.evaluate(() => window.minpath.cellSize().css);
  const screen = await page.$eval(".xterm-screen", (element) => element.getBoundingClientRect().toJSON());
  const at = (c) => [screen.left + (c + 0.5) * cell.width, screen.top + (row + 0.5) * cell.height];
  await page.mouse.move(...at(column));
  await page.mouse.down();
  await page.mouse.move(...at(column + 5), {steps: 5});
  await page.mouse.up();
  await page.keyboard.down("Control");
  await page.keyboard.press("c");
  await page.keyboard.up("Control");
  await page.waitForFunction(async (word) => await navigator.clipboard.readText() === word, {timeout: 5000}, word)
      .catch(async () => assert.fail(`the clipboard holds "${await page.evaluate(() => navigator.clipboard.readText())}"`));
  await new Promise((done) => setTimeout(done, 300));
  assert.equal(await page.evaluate(() => window.minpath.ending()), "", "the program goes on");

  await ToVertexCount(page);
  await page.evaluate(() => navigator.clipboard.writeText("4"));
  await page.keyboard.down("Control");
  await page.keyboard.press("v", {commands: ["paste"]});
  await page.keyboard.up("Control");
  await WaitForText(page, Asked(Texts.vertexCount) + "4");
  await page.close();
});

// A tap on a key of the row under the terminal.
const TapKey = (page, key) => page.tap(`#keys button[data-key="${key}"]`);

// Each phrase of the ending line stands on one line.
const PhrasesWhole = (page) => page.$$eval("#ending .phrase", (phrases) => phrases.every((phrase) => phrase.getClientRects().length === 1));

test("a phone in landscape: the key row, text of 10 px at least, a pixel picture; its Esc skips a picture and ends the program", async () => {
  const page = await browser.open("/", {width: 844, height: 390, hasTouch: true, isMobile: true});
  await WaitForText(page, Texts.startMenu[1]);
  const layout = await page.evaluate(() => {
    const inView = (rect) => rect.left >= 0 && rect.top >= 0 && rect.right <= innerWidth && rect.bottom <= innerHeight;
    const keys = document.getElementById("keys");
    return {font: window.minpath.terminal.options.fontSize, keys: keys.offsetHeight > 0 && inView(keys.getBoundingClientRect()),
            terminal: inView(document.querySelector(".xterm-screen").getBoundingClientRect())};
  });
  assert.equal(layout.font >= 10 && layout.keys && layout.terminal, true, JSON.stringify(layout));
  await page.tap("#terminal");
  assert.equal(await page.evaluate(() => document.activeElement.classList.contains("xterm-helper-textarea")), true,
               "a tap on the terminal gives it the focus");

  await EnterGraph(page);
  await TapKey(page, "Escape");  // no first picture
  await WaitForText(page, Asked(Texts.startVertex));
  await TypeLines(page, ["1", "3"]);
  await WaitForText(page, Texts.pathHeadline136);
  await TapKey(page, "Enter");
  await PictureShown(page);
  await TapKey(page, "1");
  await WaitForText(page, Texts.continueMenu[1]);
  await TapKey(page, "Escape");
  assert.deepEqual(await WaitForEnding(page), [EndingLine, 0]);
  assert.equal(await PhrasesWhole(page), true, "the ending line breaks between its phrases only");
  await TapKey(page, "Enter");
  await WaitForText(page, Texts.startMenu[1]);
  await page.close();
});

test("a phone upright: one line says that turning it gives larger text; the page still works", async () => {
  const page = await browser.open("/", {width: 390, height: 844, hasTouch: true, isMobile: true});
  await WaitForText(page, Texts.startMenu[1]);
  assert.equal(await page.$eval("#turn", (line) => line.offsetHeight > 0 && line.getClientRects().length === 1 &&
                                                    line.scrollWidth <= innerWidth), true);
  await TapKey(page, "Escape");
  assert.deepEqual(await WaitForEnding(page), [EndingLine, 0]);
  assert.equal(await PhrasesWhole(page), true, "the ending line breaks between its phrases only");
  await page.close();
});

test("a screen of twice the pixels: the picture is drawn for the device's pixels and shown at the terminal's size", async () => {
  const dense = await StartBrowser(site, {deviceScale: 2});
  try {
    const page = await dense.open("/");
    await EnterGraph(page);
    await page.keyboard.press("Enter");
    await PictureShown(page);
    const picture = await ShownPicture(page);
    assert.equal(await page.evaluate(() => window.devicePixelRatio), 2);
    assert.equal(picture.height > 24 * picture.css.height, true, `more pixels than CSS pixels: ${JSON.stringify(picture)}`);
    AssertWhollyShown(picture);
    const layer = await page.$eval(".xterm-image-layer", (canvas) => {
      const screen = document.querySelector(".xterm-screen").getBoundingClientRect();
      const shown = canvas.getBoundingClientRect();
      return [canvas.width / shown.width, shown.width === screen.width && shown.height === screen.height];
    });
    assert.deepEqual(layer, [2, true], "the pictures' layer has the device's pixels over the terminal's size");
  } finally {
    await dense.close();
  }
});

// From the vertex count to the first picture's prompt, for a graph of one vertex.
async function OneVertexGraph(page) {
  await TypeLines(page, ["1"]);
  await WaitForText(page, Texts.arcHelp[2]);
  await page.keyboard.press("Space");
  await WaitForText(page, Texts.arcListTitles[0]);
  await TypeLines(page, ["0"]);
  await WaitForText(page, Texts.drawPrompt[1]);
}

// One pass over a graph of one vertex, both pictures shown (as characters) and closed.
async function OneVertexPass(page) {
  await OneVertexGraph(page);
  for (const ends of [[], ["1", "1"]]) {
    await TypeLines(page, ends);
    await WaitForText(page, Texts.drawPrompt[1]);
    await page.keyboard.press("Enter");
    await Await(page, "the picture prompt never left", (prompt) => !window.minpath.rows().join("\n").includes(prompt), Texts.drawPrompt[1]);
    await page.keyboard.press("x");
  }
  await WaitForText(page, Texts.continueMenu[1]);
}

test("leaving a pass in progress asks first; saved pictures count on across runs and reloads", async () => {
  const page = await browser.open("/?pictures=cells&renderer=dom");
  const leavingAsks = () => page.evaluate(() => {
    const leaving = new Event("beforeunload", {cancelable: true});
    window.dispatchEvent(leaving);
    return leaving.defaultPrevented;
  });
  await WaitForText(page, Texts.startMenu[1]);
  assert.equal(await leavingAsks(), false, "at the start menu");
  await ToVertexCount(page);
  assert.equal(await leavingAsks(), true, "in a pass");
  await OneVertexPass(page);
  assert.equal(await leavingAsks(), false, "at the continue menu");

  await page.keyboard.press("Escape");
  await WaitForEnding(page);
  await new Promise((done) => setTimeout(done, 300));  // Esc's release has come and gone
  await page.keyboard.press("Enter");
  await ToVertexCount(page);
  await OneVertexPass(page);
  await DownloadPicture(page, "minpath-02-path.png");  // the second pass of the tab's session
  await page.reload({waitUntil: "load"});
  await ToVertexCount(page);
  await OneVertexPass(page);
  await DownloadPicture(page, "minpath-03-path.png");
  await page.close();
});

test("the screen reader's mode: on with ?reader=1, and by its button", async () => {
  const mode = (page) => page.evaluate(() => [window.minpath.terminal.options.screenReaderMode,
                                              document.getElementById("reader").getAttribute("aria-pressed"),
                                              document.querySelector(".xterm-accessibility") !== null]);
  const page = await browser.open("/?reader=1&renderer=dom");
  await WaitForText(page, Texts.startMenu[1]);
  assert.deepEqual(await mode(page), [true, "true", true]);
  await page.click("#reader");
  assert.deepEqual(await mode(page), [false, "false", false]);
  await page.click("#reader");
  assert.deepEqual(await mode(page), [true, "true", true]);
  await page.keyboard.press("Enter");  // the keys still go to the program
  await WaitForText(page, Asked(Texts.vertexCount));
  await page.close();
});

// ---- Links to a graph ----

// Keeps every screen the terminal shows from now on, as text, in window.screens.
const KeepScreens = (page) => page.evaluate(() => {
  window.screens = [];
  window.minpath.terminal.onWriteParsed(() => window.screens.push(window.minpath.rows().join("\n")));
});

// Clicks the link button and gives what it put on the clipboard.
async function CopyLink(page) {
  await page.click("#link");
  await page.waitForFunction((copied) => document.getElementById("link").textContent === copied, {timeout: 5000},
                             LinkTexts.copied);
  return page.evaluate(() => navigator.clipboard.readText());
}

test("the link button copies the graph typed, which a link types back: the lists filled as typed, the student's keys kept out, the path ends after the picture", async () => {
  const typed = await browser.open("/?reader=1&renderer=dom");
  assert.equal(await typed.$eval("#link", (button) => button.disabled), true, "no graph before its arcs");
  await EnterGraph(typed);
  const link = `${browser.origin}/#g=4;2:5,3:7;3:1;1:3;`;  // the graph alone, not the page's choices
  assert.equal(await CopyLink(typed), link);
  await typed.keyboard.press("Escape");
  await WaitForText(typed, Asked(Texts.startVertex));
  await TypeLines(typed, ["1", "3"]);
  await WaitForText(typed, Texts.pathHeadline136);
  assert.equal(await CopyLink(typed), link + ";1-3", "the path ends once entered");
  await typed.close();

  const page = await browser.open((link + ";1-3").slice(browser.origin.length));
  await KeepScreens(page);
  // Keys the student presses or taps on the key row while the link types, an Esc among them, would
  // change the graph; they stop with vertex 2's list, half a dozen lines before the link's last.
  const shown = (text) => page.evaluate((wanted) => window.screens.some((screen) => screen.includes(wanted)), text);
  const keys = ["9", "Escape", "Backspace", "Enter"];
  await page.evaluate((keys) => {  // taps on the key row, every 10 ms
    window.taps = 0;
    window.tapping = setInterval(() => document.querySelector(`#keys button[data-key="${keys[window.taps++ % 4]}"]`).click(), 10);
  }, keys);
  let pressed = 0;
  for (; !(await shown(Texts.arcListTitles[1])); ++pressed) {
    assert.equal(pressed < 200, true, `vertex 2's list never came; the screen:\n${await Screen(page)}`);
    await page.keyboard.press(keys[pressed % 4]);
  }
  const taps = await page.evaluate(() => clearInterval(window.tapping) ?? window.taps);
  assert.equal(pressed >= 2 && taps >= 2, true, `only ${pressed} keys pressed and ${taps} tapped while the link typed`);
  await WaitForText(page, Texts.drawPrompt[1]);
  const screens = await page.evaluate(() => window.screens);
  // Each vertex's list as it stands before its 0 is typed: a row per arc with its head and length.
  const rows = {1: [["2", "5"], ["3", "7"]], 2: [["3", "1"]], 3: [["1", "3"]], 4: []};
  for (const [vertex, arcs] of Object.entries(rows)) {
    const lines = arcs.map(([head, length]) => ArcRow(head, Texts.lengthPrompts[`${vertex},${head}`] + length));
    lines.push(Texts.emptyRow);  // the row the 0 is typed in
    assert.equal(screens.some((screen) => screen.includes(Texts.arcListTitles[vertex - 1]) &&
                                         lines.every((line, row) => screen.split("\n")[3 + row].includes(line))),
                 true, `vertex ${vertex}'s list never showed as typed`);
  }
  await page.keyboard.press("Enter");
  await PictureShown(page);
  await page.keyboard.press("x");
  await page.keyboard.type("99");  // while the link types the path ends
  await WaitForText(page, Texts.pathHeadline136);
  await page.close();
});

// The line under the terminal: its text, whether it is one line, and whether the buttons are all
// in the window.
const Note = (page) => page.evaluate(() => {
  const note = document.getElementById("link-note");
  const inView = [...document.querySelectorAll("#below > button")].every((button) => {
    const place = button.getBoundingClientRect();
    return place.top >= 0 && place.bottom <= innerHeight;
  });
  const text = document.createRange();
  text.selectNodeContents(note);
  return {text: note.textContent, lines: text.getClientRects().length, inView};
});

test("a malformed link is told in one line under the terminal, in the program's words; the program starts as usual", async () => {
  const page = await browser.open("/?renderer=dom#g=4;2:5;x");
  await WaitForText(page, Texts.startMenu[1]);
  const note = await Note(page);
  assert.equal(note.text.includes(Texts.listCountFault), true, note.text);
  assert.deepEqual([note.lines, note.inView], [1, true]);
  await new Promise((done) => setTimeout(done, 300));
  assert.ok((await Screen(page)).includes(Texts.startMenu[1]), "nothing typed for the student");
  await ToVertexCount(page);
  await TypeLines(page, ["4"]);
  await WaitForText(page, Texts.arcHelp[2]);
  await page.close();

  const long = await browser.open("/?renderer=dom#g=2;" + "x".repeat(1000000) + ";");  // an arc of a megabyte
  await WaitForText(long, Texts.startMenu[1]);
  const longNote = await Note(long);
  assert.deepEqual([longNote.lines, longNote.inView, longNote.text.length < 1000], [1, true, true], longNote.text.slice(0, 300));
  await long.close();
});

test("a second link in the same tab starts a new run with its graph, asked first in a pass; Back in a pass asked and refused keeps the pass", async () => {
  const page = await browser.open("/?renderer=dom#g=1;");
  await WaitForText(page, Texts.drawPrompt[1]);  // the first link's graph typed
  const dialogs = [];
  const answer = (accept) => page.once("dialog", (dialog) => {
    dialogs.push(dialog.message());
    return accept ? dialog.accept() : dialog.dismiss();
  });
  answer(true);
  await page.evaluate(() => { location.hash = "g=4;2:5,3:7;3:1;1:3;;1-3"; });
  await WaitForText(page, Texts.arcListTitles[3]);  // vertex 4's list: the second graph
  await WaitForText(page, Texts.drawPrompt[1]);
  await page.keyboard.press("Enter");
  await Await(page, "the picture prompt never left", (prompt) => !window.minpath.rows().join("\n").includes(prompt), Texts.drawPrompt[1]);
  await page.keyboard.press("x");
  await WaitForText(page, Texts.pathHeadline136);  // the path ends typed when their box asked
  assert.equal(dialogs.length, 1, "asked once, in the first link's pass");

  answer(false);
  await page.goBack();
  for (const started = Date.now(); dialogs.length < 2; await Sleep(20))
    assert.equal(Date.now() - started < 5000, true, "not asked on Back");
  await new Promise((done) => setTimeout(done, 300));
  assert.ok((await Screen(page)).includes(Texts.pathHeadline136), "the pass goes on");
  assert.equal(await page.evaluate(() => window.minpath.runs), 0);
  await page.close();
});

test("under a name that is no secure origin: one line says that offline and installing need https; the link button shows the link selected", async () => {
  const plain = await StartBrowser(site, {host: "school.lan"});
  try {
    const page = await plain.open("/?reader=1&renderer=dom");
    assert.equal(await page.evaluate(() => window.isSecureContext), false);
    await ToVertexCount(page);
    await OneVertexGraph(page);
    const line = await page.$eval("#plain-http", (line) => {
      const text = document.createRange();
      text.selectNodeContents(line);
      return {shown: !line.hidden && line.offsetHeight > 0, https: line.textContent.includes("https"), lines: text.getClientRects().length};
    });
    assert.deepEqual(line, {shown: true, https: true, lines: 1});
    await page.click("#link");
    const field = await page.evaluate(() => {
      const field = document.activeElement;
      return {tag: field.tagName, value: field.value, selected: field.value.slice(field.selectionStart, field.selectionEnd)};
    });
    const link = `${plain.origin}/#g=1;`;
    assert.deepEqual(field, {tag: "INPUT", value: link, selected: link});
    await page.keyboard.press("F2");  // back to the terminal, whose keys go to the program
    await page.keyboard.press("Enter");
    await Await(page, "the picture prompt never left", (prompt) => !window.minpath.rows().join("\n").includes(prompt), Texts.drawPrompt[1]);
  } finally {
    await plain.close();
  }
});

// ---- Offline ----

// The page's warnings in `page` from now on that speak of offline.
function OfflineWarnings(page) {
  const warnings = [];
  page.on("console", (message) => {
    if (message.type() === "warn" && message.text().includes("offline")) warnings.push(message.text());
  });
  return warnings;
}

test("the page says it will not open offline where no worker keeps it, and not where a kept one's check fails", async () => {
  const kept = await StartBrowser(site);
  try {
    const page = await kept.open("/");
    await page.evaluate(() => navigator.serviceWorker.ready);
    const warnings = OfflineWarnings(page);
    kept.refused.add("/sw.js");  // the worker's script cannot be fetched: every check for a newer site fails
    const asked = () => kept.served.filter((path) => path === "/sw.js").length;
    const askedBefore = asked();
    await page.reload({waitUntil: "load"});
    await WaitForText(page, Texts.startMenu[1]);
    for (const started = Date.now(); asked() < askedBefore + 2 && Date.now() - started < 10000; await Sleep(20));
    await Sleep(300);  // the registration and the check asked for the script, and have failed by now
    assert.deepEqual(warnings, [], "a kept site, a failed check");

    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.unregister()));
    await page.reload({waitUntil: "load"});
    await WaitForText(page, Texts.startMenu[1]);
    for (const started = Date.now(); warnings.length === 0 && Date.now() - started < 10000; await Sleep(20));
    assert.notEqual(warnings.length, 0, "no worker registered");
  } finally {
    await kept.close();
  }
});

test("after one visit the page opens from what its service worker keeps: nothing from the network, and offline too; it is installable", async () => {
  const page = await browser.open("/");
  await WaitForText(page, Texts.startMenu[1]);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const session = await page.createCDPSession();
  assert.deepEqual((await session.send("Page.getInstallabilityErrors")).installabilityErrors, []);

  browser.served.length = 0;
  await page.reload({waitUntil: "load"});
  await WaitForText(page, Texts.startMenu[1]);
  assert.deepEqual(browser.served.filter((path) => path !== "/sw.js"), [], "a later visit takes the site from the worker");

  await page.setOfflineMode(true);
  await page.reload({waitUntil: "load"});
  await ToVertexCount(page);
  assert.equal(await page.evaluate(() => window.minpath.images !== null), true, "the image addon kept too");
  await TypeLines(page, ["4"]);
  await WaitForText(page, Texts.arcHelp[2]);
  await page.close();
});
