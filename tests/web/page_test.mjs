// The page end to end in headless chromium: keys typed into the page as a person types them, the
// terminal's rows read back from its buffer (or from the DOM renderer's rows), the ending line.
// Usage: node page_test.mjs <site folder> <texts program (tests/web/texts.cpp)>
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {readFileSync, existsSync, readdirSync} from "node:fs";
import {join} from "node:path";
import {inflateSync} from "node:zlib";

import {StartBrowser} from "./browser.mjs";
import {Texts as LinkTexts} from "../../web/link.js";

const site = process.argv[2];
// The screens' texts and the picture's colours, as the program has them.
const Texts = JSON.parse(execFileSync(process.argv[3], {encoding: "utf8"}));
// A question's middle line up to where its answer is typed.
const Asked = (question) => [...question.lines[1]].slice(0, question.answerColumn - 1).join("");
// `row` with `text` written over it from character `column` on (from 1).
const Overwritten = (row, column, text) => {
  const characters = [...row];
  characters.splice(column - 1, [...text].length, ...text);
  return characters.join("");
};
// An arc lists' row with the head typed in it and, behind it, the text of its length cell.
const ArcRow = (head, text = "") =>
  Overwritten(Overwritten(Texts.emptyRow, Texts.headColumn, head), Texts.lengthColumn, text);
// The PC colour p is written as ANSI colour AnsiOf[p] (console/colours.h).
const AnsiOf = readFileSync(new URL("../../console/colours.h", import.meta.url), "utf8")
  .match(/AnsiOf\{([^}]*)\}/)[1].split(",").map(Number);
let browser;
before(async () => { browser = await StartBrowser(site); });
after(async () => { await browser.close(); });

// ---- Reading the page ----

const Rows = (page) => page.evaluate(() => window.minpath.rows());
const Screen = async (page) => (await Rows(page)).join("\n");
const Sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A wait fails as soon as the screen has stood still for StillMs while the page answered at once:
// the program waits for a key, and what the wait looks for is not coming. On a screen that keeps
// changing, or while the page is busy running the program, it gives up after WaitMs.
const StillMs = 2000, WaitMs = 30000;

// Waits until `test(arg)` holds in the page; fails saying `what` did not come, with the screen.
async function Await(page, what, test, arg) {
  const started = Date.now();
  let last, stillSince = started;
  for (;;) {
    const asked = Date.now();
    if (await page.evaluate(test, arg)) return;
    const screen = await Screen(page);
    const now = Date.now();
    if (screen !== last || now - asked > 100) [last, stillSince] = [screen, now];
    const still = now - stillSince >= StillMs;
    if (still || now - started >= WaitMs)
      assert.fail(`${what}: ${still ? `the screen stood still for ${StillMs} ms` : `not within ${WaitMs} ms`}; ` +
                  `the screen:\n${screen}`);
    await Sleep(20);
  }
}

// Waits until the terminal shows `text`.
const WaitForText = (page, text) =>
  Await(page, `"${text}" never shown`, (wanted) => window.minpath.rows().join("\n").includes(wanted), text);

// Waits until the ending line is visible and gives its text.
async function WaitForEnding(page) {
  await Await(page, "no ending line", () => {
    const ending = document.querySelector("#ending-text");
    return ending !== null && ending.getClientRects().length > 0 && getComputedStyle(ending).visibility !== "hidden";
  });
  return page.evaluate(() => window.minpath.ending());
}

// A picture in pixels (a sixel image the addon holds) over the middle of the window, the text gone.
const PictureShown = (page) => Await(page, "no picture shown",
    () => window.minpath.images?.getImageAtBufferCell(40, 12) !== undefined &&
          window.minpath.rows().every((row) => row.trim() === ""));

async function TypeLines(page, lines) {
  for (const line of lines) {
    await page.keyboard.type(line);
    await page.keyboard.press("Enter");
  }
}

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

// From the start menu to the vertex count's line read.
async function ToVertexCount(page) {
  await WaitForText(page, Texts.startMenu[1]);
  await page.keyboard.press("Enter");
  await WaitForText(page, Asked(Texts.vertexCount));
}

// The graph: 1→2 (5), 1→3 (7), 2→3 (1), 3→1 (3); vertex 4 without arcs.
async function EnterGraph(page) {
  await ToVertexCount(page);
  await TypeLines(page, ["4"]);
  await WaitForText(page, Texts.arcHelp[2]);
  await page.keyboard.press("Space");
  await WaitForText(page, Texts.arcListTitles[0]);
  await TypeLines(page, ["2", "5", "3", "7", "0", "3", "1", "0", "1", "3", "0", "0"]);
  await WaitForText(page, Texts.drawPrompt[1]);
}

// The 16 PC colours in PC order.
const PcColours = ["#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
                   "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"];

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

test("a whole pass: the pictures in sixel, the path found, Esc ends with code 0, Enter starts again", async () => {
  const page = await browser.open("/");
  assert.equal(await page.evaluate(() => document.activeElement.classList.contains("xterm-helper-textarea")), true,
               "the terminal has the focus from the start");
  assert.deepEqual(await page.evaluate(() => [window.minpath.renderer, document.fonts.check('16px "DejaVu Sans Mono"', "Ё╔■►")]),
                   [await page.evaluate(() => document.createElement("canvas").getContext("webgl2") ? "webgl" : "dom"), true],
                   "WebGL draws where the browser has it, in the page's own font");
  await EnterGraph(page);
  assert.equal(await page.$eval("#save", (button) => button.disabled), true, "no picture to save before the first");
  await page.keyboard.press("Enter");
  await PictureShown(page);

  // The graph's picture as the program writes it into a folder: 640 x 480, 4-bit paletted in the
  // PC colours: the ground, vertex 1's disc at the ellipse's right end (626, 239).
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
  await WaitForText(page, Texts.pathHeadline136);
  const rows = await Rows(page);
  const path = ["1", "2", "3"].join(Texts.separator);
  assert.equal(rows[2].slice(0, Texts.pathBox[0].length), Texts.pathBox[0]);
  assert.equal(rows[3].slice(18, 18 + Texts.pathHeadline136.length), Texts.pathHeadline136);
  assert.equal(rows[4].slice(18, 18 + path.length), path);

  await page.keyboard.press("Enter");  // the path's picture
  await PictureShown(page);
  assert.equal(DecodePng(await DownloadPicture(page, "minpath-01-path.png")).header.width, 640);
  await page.keyboard.press("Space");
  await WaitForText(page, Texts.continueMenu[1]);
  await page.keyboard.press("Escape");
  assert.equal(await WaitForEnding(page), "Программа завершена, код 0");
  assert.ok((await Screen(page)).includes(Texts.continueMenu[1]), "the last screen stays");

  await new Promise((done) => setTimeout(done, 300));  // Esc's release has come and gone
  assert.equal(await page.evaluate(() => window.minpath.runs), 1);
  assert.equal(await page.evaluate(() => window.minpath.ending()), "Программа завершена, код 0");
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
  assert.equal(domRows[12][71], "1");
  assert.deepEqual(await FindLabel(page, "1"), [72, 13]);
  assert.deepEqual(await FindLabel(page, "2"), [40, 24]);
  assert.deepEqual(await FindLabel(page, "3"), [8, 13]);
  assert.deepEqual(await FindLabel(page, "4"), [40, 2]);
  await page.close();
});

test("Ctrl+C ends the program with code 255 and keeps its screen; the button starts again", async () => {
  const page = await browser.open("/?pictures=cells&renderer=dom");
  await ToVertexCount(page);
  await page.keyboard.type("7");
  await page.keyboard.down("Control");
  await page.keyboard.press("c");
  await page.keyboard.up("Control");
  assert.equal(await WaitForEnding(page), "Программа завершена, код 255");
  assert.ok((await Screen(page)).includes(Asked(Texts.vertexCount) + "7"));
  await page.click("#again");
  await ToVertexCount(page);  // the keys go to the new run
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
  const typed = await browser.open("/?renderer=dom");
  assert.equal(await typed.$eval("#link", (button) => button.disabled), true, "no graph before its arcs");
  await EnterGraph(typed);
  const link = `${browser.origin}/?renderer=dom#g=4;2:5,3:7;3:1;1:3;`;
  assert.equal(await CopyLink(typed), link);
  await typed.keyboard.press("Escape");
  await WaitForText(typed, Asked(Texts.startVertex));
  await TypeLines(typed, ["1", "3"]);
  await WaitForText(typed, Texts.pathHeadline136);
  assert.equal(await CopyLink(typed), link + ";1-3", "the path ends once entered");
  await typed.close();

  const page = await browser.open((link + ";1-3").slice(browser.origin.length));
  await KeepScreens(page);
  // Keys the student presses while the link types, an Esc among them, would change the graph; they
  // stop with vertex 1's list, a dozen lines before the link's last.
  const shown = (text) => page.evaluate((wanted) => window.screens.some((screen) => screen.includes(wanted)), text);
  let pressed = 0;
  for (; !(await shown(Texts.arcListTitles[0])); ++pressed) {
    assert.equal(pressed < 200, true, `vertex 1's list never came; the screen:\n${await Screen(page)}`);
    await page.keyboard.press(["9", "Escape", "Backspace", "Enter"][pressed % 4]);
    await new Promise((done) => setTimeout(done, 20));
  }
  assert.equal(pressed >= 2, true, `only ${pressed} keys pressed while the link typed`);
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

test("a malformed link is told in one line under the terminal; the program starts as usual", async () => {
  const page = await browser.open("/?renderer=dom#g=4;2:5;x");
  assert.match(await page.$eval("#link-note", (note) => note.textContent), new RegExp("^" + LinkTexts.malformed));
  await WaitForText(page, Texts.startMenu[1]);
  await new Promise((done) => setTimeout(done, 300));
  assert.ok((await Screen(page)).includes(Texts.startMenu[1]), "nothing typed for the student");
  await ToVertexCount(page);
  await TypeLines(page, ["4"]);
  await WaitForText(page, Texts.arcHelp[2]);
  await page.close();
});

// ---- Offline ----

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
