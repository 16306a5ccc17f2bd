// The page end to end in headless chromium: keys typed into the page as a person types them, the
// terminal's rows read back from its buffer (or from the DOM renderer's rows), the ending line.
// Usage: node page_test.mjs <site folder>
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {readFileSync, existsSync, readdirSync} from "node:fs";
import {join} from "node:path";
import {inflateSync} from "node:zlib";

import {StartBrowser} from "./browser.mjs";
import {Texts as LinkTexts} from "../../web/link.js";

const site = process.argv[2];
let browser;
before(async () => { browser = await StartBrowser(site); });
after(async () => { await browser.close(); });

// ---- Reading the page ----

const Rows = (page) => page.evaluate(() => window.minpath.rows());
const Screen = async (page) => (await Rows(page)).join("\n");

// Waits until the terminal shows `text`; fails with the screen as it is.
async function WaitForText(page, text, timeout = 10000) {
  try {
    await page.waitForFunction((wanted) => window.minpath.rows().join("\n").includes(wanted), {timeout, polling: 20}, text);
  } catch {
    assert.fail(`"${text}" never shown; the screen:\n${await Screen(page)}`);
  }
}

// Waits until the ending line is visible and gives its text.
async function WaitForEnding(page) {
  await page.waitForSelector("#ending-text", {visible: true, timeout: 10000});
  return page.evaluate(() => window.minpath.ending());
}

// A picture in pixels (a sixel image the addon holds) over the middle of the window, the text gone.
const PictureShown = (page) => page.waitForFunction(
    () => window.minpath.images?.getImageAtBufferCell(40, 12) !== undefined &&
          window.minpath.rows().every((row) => row.trim() === ""), {timeout: 10000, polling: 20});

async function TypeLines(page, lines) {
  for (const line of lines) {
    await page.keyboard.type(line);
    await page.keyboard.press("Enter");
  }
}

// Where the label `digit` stands, red on a white disc, in the terminal's buffer: [column, row] from 1.
const FindLabel = (page, digit) => page.evaluate((wanted) => {
  const buffer = window.minpath.terminal.buffer.active;
  for (let row = 0; row < 25; ++row) {
    const line = buffer.getLine(row);
    for (let column = 0; column < 80; ++column) {
      const cell = line.getCell(column);
      if (cell.getChars() === wanted && cell.getFgColor() === 1 && cell.getBgColor() === 15) return [column + 1, row + 1];
    }
  }
  return [0, 0];
}, digit);

// From the start menu to the vertex count's line read.
async function ToVertexCount(page) {
  await WaitForText(page, "ENTER - Вход");
  await page.keyboard.press("Enter");
  await WaitForText(page, "Введите количество вершин в ор.графе :");
}

// The graph: 1→2 (5), 1→3 (7), 2→3 (1), 3→1 (3); vertex 4 without arcs.
async function EnterGraph(page) {
  await ToVertexCount(page);
  await TypeLines(page, ["4"]);
  await WaitForText(page, "заканчивая перечень вводом нуля");
  await page.keyboard.press("Space");
  await WaitForText(page, "достижимы из   1-ой вершины :");
  await TypeLines(page, ["2", "5", "3", "7", "0", "3", "1", "0", "1", "3", "0", "0"]);
  await WaitForText(page, "ENTER - Изобразить");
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
  // PC colours: the cyan ground, vertex 1's white disc at the ellipse's right end (626, 239).
  const png = DecodePng(await DownloadPicture(page, "minpath-01-graph.png"));
  assert.deepEqual([png.header, png.colours], [{width: 640, height: 480, depth: 4, colourType: 3}, 16]);
  assert.deepEqual([png.colour(5, 5), png.colour(626, 231), png.colour(632, 239)],
                   [PcColours[3], PcColours[15], PcColours[15]]);
  assert.equal(await page.evaluate(() => document.activeElement.classList.contains("xterm-helper-textarea")), true,
               "the terminal has the focus back after the click");

  await page.keyboard.type("x");  // any key closes the picture
  await WaitForText(page, "Введите начальную вершину пути :");
  await TypeLines(page, ["1"]);
  await WaitForText(page, "Введите конечную вершину пути :");
  await TypeLines(page, ["3"]);
  await WaitForText(page, "Найден путь из вершины 1 в 3 длины 6 :");
  const rows = await Rows(page);
  assert.equal(rows[2].slice(15, 65), "╒═══════════════ Результат поиска : ═════════════╕");
  assert.equal(rows[3].slice(18, 56), "Найден путь из вершины 1 в 3 длины 6 :");
  assert.equal(rows[4].slice(18, 29), "1 ■► 2 ■► 3");

  await page.keyboard.press("Enter");  // the path's picture
  await PictureShown(page);
  assert.equal(DecodePng(await DownloadPicture(page, "minpath-01-path.png")).header.width, 640);
  await page.keyboard.press("Space");
  await WaitForText(page, "ENTER - Продолжить");
  await page.keyboard.press("Escape");
  assert.equal(await WaitForEnding(page), "Программа завершена, код 0");
  assert.match(await Screen(page), /ENTER - Продолжить/, "the last screen stays");

  await new Promise((done) => setTimeout(done, 300));  // Esc's release has come and gone
  assert.equal(await page.evaluate(() => window.minpath.runs), 1);
  assert.equal(await page.evaluate(() => window.minpath.ending()), "Программа завершена, код 0");
  await page.keyboard.press("Enter");
  await WaitForText(page, "ENTER - Вход");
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
  await page.waitForFunction(() => {
    const rows = document.querySelectorAll(".xterm-rows > div");
    return rows.length === 25 && rows[1].textContent.includes("4");
  }, {timeout: 10000});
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
  assert.equal(await WaitForEnding(page), "Программа завершена, код 255");
  assert.match(await Screen(page), /Введите количество вершин в ор\.графе : 7/);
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
  await WaitForText(page, "Введите количество вершин в ор.графе : 1 ");
  assert.deepEqual((await page.evaluate(() => window.unhandled)).filter((key) => key !== "Control"), []);
  await page.keyboard.press("Backspace");
  await TypeLines(page, ["4"]);
  await WaitForText(page, "заканчивая перечень вводом нуля");
  await page.close();
});

// The PC colour p is written as ANSI colour AnsiOf[p] (console/colours.h): that slot must show p's RGB.
test("the theme's ANSI slots carry the 16 PC colours", async () => {
  const header = readFileSync(new URL("../../console/colours.h", import.meta.url), "utf8");
  const ansiOf = header.match(/AnsiOf\{([^}]*)\}/)[1].split(",").map(Number);
  const slots = ["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white", "brightBlack", "brightRed",
                 "brightGreen", "brightYellow", "brightBlue", "brightMagenta", "brightCyan", "brightWhite"];
  const page = await browser.open("/?renderer=dom");
  const theme = await page.evaluate(() => window.minpath.terminal.options.theme);
  PcColours.forEach((rgb, colour) => assert.equal(theme[slots[ansiOf[colour]]].toUpperCase(), rgb, `PC colour ${colour}`));
  await page.close();
});

test("a window smaller than 80 x 25 cells and back: still 80 x 25, the font scaled to fit", async () => {
  const page = await browser.open("/?renderer=dom", {width: 1024, height: 768});
  await WaitForText(page, "ENTER - Вход");
  const measure = () => page.evaluate(() => {
    const screen = document.querySelector(".xterm-screen").getBoundingClientRect();
    const {terminal} = window.minpath;
    return {columns: terminal.cols, rows: terminal.rows, font: terminal.options.fontSize, right: screen.right,
            bottom: screen.bottom, rowElements: document.querySelectorAll(".xterm-rows > div").length};
  });
  const large = await measure();
  assert.equal(large.right <= 1024 && large.bottom <= 768, true, JSON.stringify(large));

  await page.setViewport({width: 320, height: 200});
  await page.waitForFunction((before) => window.minpath.terminal.options.fontSize < before, {timeout: 5000}, large.font);
  const small = await measure();
  assert.deepEqual([small.columns, small.rows, small.rowElements], [80, 25, 25]);
  assert.equal(small.right <= 320 && small.bottom <= 200, true, JSON.stringify(small));
  assert.doesNotMatch(await Screen(page), /Увеличьте окно/);

  await page.setViewport({width: 1024, height: 768});
  await page.waitForFunction((before) => window.minpath.terminal.options.fontSize === before, {timeout: 5000}, large.font);
  assert.deepEqual(await measure(), large);
  await page.keyboard.press("Enter");
  await WaitForText(page, "Введите количество вершин в ор.графе :");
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
  await WaitForText(typed, "Введите начальную вершину пути :");
  await TypeLines(typed, ["1", "3"]);
  await WaitForText(typed, "Найден путь из вершины 1 в 3 длины 6 :");
  assert.equal(await CopyLink(typed), link + ";1-3", "the path ends once entered");
  await typed.close();

  const page = await browser.open((link + ";1-3").slice(browser.origin.length));
  await KeepScreens(page);
  // Keys the student presses while the link types, an Esc among them, would change the graph; they
  // stop with vertex 1's list, a dozen lines before the link's last.
  const shown = (text) => page.evaluate((wanted) => window.screens.some((screen) => screen.includes(wanted)), text);
  let pressed = 0;
  for (; !(await shown("1-ой вершины")); ++pressed) {
    assert.equal(pressed < 200, true, `vertex 1's list never came; the screen:\n${await Screen(page)}`);
    await page.keyboard.press(["9", "Escape", "Backspace", "Enter"][pressed % 4]);
    await new Promise((done) => setTimeout(done, 20));
  }
  assert.equal(pressed >= 2, true, `only ${pressed} keys pressed while the link typed`);
  await WaitForText(page, "ENTER - Изобразить");
  const screens = await page.evaluate(() => window.screens);
  // Each vertex's list as it stands before its 0 is typed: a row per arc with its head and length.
  const rows = {1: ["2", "(1,2) : 5", "3", "(1,3) : 7"], 2: ["3", "(2,3) : 1"], 3: ["1", "(3,1) : 3"], 4: []};
  for (const [vertex, arcs] of Object.entries(rows)) {
    const lines = [];
    for (let i = 0; i < arcs.length; i += 2) lines.push(`│   ${arcs[i]}    │   Введите длину дуги ${arcs[i + 1]}`);
    lines.push("│        │");  // the row the 0 is typed in
    assert.equal(screens.some((screen) => screen.includes(`достижимы из   ${vertex}-ой вершины :`) &&
                                         lines.every((line, row) => screen.split("\n")[3 + row].includes(line))),
                 true, `vertex ${vertex}'s list never showed as typed`);
  }
  await page.keyboard.press("Enter");
  await PictureShown(page);
  await page.keyboard.press("x");
  await page.keyboard.type("99");  // while the link types the path ends
  await WaitForText(page, "Найден путь из вершины 1 в 3 длины 6 :");
  await page.close();
});

test("a malformed link is told in one line under the terminal; the program starts as usual", async () => {
  const page = await browser.open("/?renderer=dom#g=4;2:5;x");
  assert.match(await page.$eval("#link-note", (note) => note.textContent), new RegExp("^" + LinkTexts.malformed));
  await WaitForText(page, "ENTER - Вход");
  await new Promise((done) => setTimeout(done, 300));
  assert.match(await Screen(page), /ENTER - Вход/, "nothing typed for the student");
  await ToVertexCount(page);
  await TypeLines(page, ["4"]);
  await WaitForText(page, "заканчивая перечень вводом нуля");
  await page.close();
});

// ---- Offline ----

test("after one visit the page opens from what its service worker keeps: nothing from the network, and offline too; it is installable", async () => {
  const page = await browser.open("/");
  await WaitForText(page, "ENTER - Вход");
  await page.evaluate(() => navigator.serviceWorker.ready);
  const session = await page.createCDPSession();
  assert.deepEqual((await session.send("Page.getInstallabilityErrors")).installabilityErrors, []);

  browser.served.length = 0;
  await page.reload({waitUntil: "load"});
  await WaitForText(page, "ENTER - Вход");
  assert.deepEqual(browser.served.filter((path) => path !== "/sw.js"), [], "a later visit takes the site from the worker");

  await page.setOfflineMode(true);
  await page.reload({waitUntil: "load"});
  await ToVertexCount(page);
  assert.equal(await page.evaluate(() => window.minpath.images !== null), true, "the image addon kept too");
  await TypeLines(page, ["4"]);
  await WaitForText(page, "заканчивая перечень вводом нуля");
  await page.close();
});
