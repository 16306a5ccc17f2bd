// The page's weight and speed in headless chromium, served as scripts/web serves it (web/serve.py):
// the bytes the server sends for a first visit (the service worker's included) and for a later
// one, the time from navigation start to the start menu on the screen, and from a digit's keydown
// to its echo in the terminal's rows (median and worst of 20), and for a paste of a megabyte of
// lines by Ctrl+V with Ctrl+C behind it: the longest the page's timers stood still and the time
// from the Ctrl+C to the ending line.
// Usage: node measure.mjs <site folder> <texts program (tests/web/texts.cpp)>
import {execFileSync, spawn} from "node:child_process";
import {once} from "node:events";
import {createInterface} from "node:readline";

import {StartBrowser} from "./browser.mjs";

const site = process.argv[2];
// The screens' texts as the program has them; the vertex count's question up to its answer.
const Texts = JSON.parse(execFileSync(process.argv[3], {encoding: "utf8"}));
const menu = Texts.startMenu[1];
const asked = [...Texts.vertexCount.lines[1]].slice(0, Texts.vertexCount.answerColumn - 1).join("");
const server = spawn("python3", [new URL("../../web/serve.py", import.meta.url).pathname, "--port", "0", site]);
const [line] = await once(server.stdout, "data");
const browser = await StartBrowser(site, {origin: String(line).match(/http:\/\/127\.0\.0\.1:\d+/)[0]});

// What the server sent, from its log: path, coding and the bytes of each body.
let sent = [];
createInterface({input: server.stderr}).on("line", (entry) => {
  const [, path, status, coding, bytes] = entry.match(/"GET (\S+) [^"]*" (\d+) (\S+) (\d+)/) ?? [];
  if (path) sent.push({path, status, coding, bytes: Number(bytes)});
});

// Loads `path` in a new tab, waits for the start menu and for the service worker to be active;
// gives the page and the time the start menu first showed.
async function Load(path) {
  const page = await browser.newTab();
  await page.evaluateOnNewDocument((wanted) => {
    const look = () => {
      if (window.minpath?.rows().join("\n").includes(wanted)) window.menuShownAt = performance.now();
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }, menu);
  await page.goto(path);
  await page.waitForFunction(() => window.menuShownAt !== undefined, {timeout: 10000});
  await page.evaluate(() => navigator.serviceWorker.ready);
  return {page, menuMs: await page.evaluate(() => window.menuShownAt)};
}

const KB = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;
const sum = (values) => values.reduce((a, b) => a + b, 0);
const settle = () => new Promise((done) => setTimeout(done, 5000));  // the worker's install, the check for a new site

function Report(visit) {
  console.log(`${visit}: ${sent.length} requests, ${KB(sum(sent.map(({bytes}) => bytes)))} of bodies sent`);
  for (const {path, status, coding, bytes} of sent) console.log(`  ${path}: ${status} ${coding} ${KB(bytes)}`);
  sent = [];
}

const first = await Load("/");
await settle();
Report("first visit");
console.log(`navigation start to start menu, first visit: ${first.menuMs.toFixed(0)} ms`);
await first.page.close();
const later = await Load("/");
await settle();
Report("later visit");
await later.page.close();

let page;
for (const path of ["/", "/?renderer=dom"]) {
  const menus = [];
  for (let i = 0; i < 5; ++i) {
    if (page) await page.close();
    const load = await Load(path);
    menus.push(load.menuMs.toFixed(0));
    page = load.page;
  }
  console.log(`navigation start to start menu, later visits, ${path}: ${menus.join(", ")} ms`);
}
// Echo: each digit typed at the vertex count and taken back with Backspace.
await page.keyboard.press("Enter");
await page.waitForFunction((wanted) => window.minpath.rows().join("\n").includes(wanted), {timeout: 10000}, asked);
await page.evaluate((prompt) => {
  window.echoes = [];
  let downAt = 0, digit = "";
  window.addEventListener("keydown", (event) => {
    if (/^[0-9]$/.test(event.key)) [downAt, digit] = [event.timeStamp, event.key];
  }, true);
  const rows = document.querySelector(".xterm-rows");
  new MutationObserver(() => {
    if (digit && rows.textContent.replaceAll("\u00a0", " ").includes(prompt + digit)) {
      window.echoes.push(performance.now() - downAt);
      digit = "";
    }
  }).observe(rows, {subtree: true, childList: true, characterData: true});
}, asked);
for (let i = 0; i < 20; ++i) {
  await page.keyboard.press(String((i % 9) + 1));
  await page.waitForFunction((n) => window.echoes.length === n, {timeout: 5000}, i + 1);
  await page.keyboard.press("Backspace");
  await new Promise((done) => setTimeout(done, 50));
}
const echoes = (await page.evaluate(() => window.echoes)).sort((a, b) => a - b);
console.log(`keydown to echo: median ${((echoes[9] + echoes[10]) / 2).toFixed(1)} ms, worst ${echoes[19].toFixed(1)} ms`);
await page.evaluate(() => {
  window.gaps = [];
  let last = performance.now();
  const tick = () => {
    window.gaps.push(performance.now() - last);
    last = performance.now();
    if (window.minpath.exitCode() === null) setTimeout(tick, 10);
  };
  tick();
  return navigator.clipboard.writeText("12345678\r\n".repeat(100000));
});
await page.keyboard.down("Control");
await page.keyboard.press("v", {commands: ["paste"]});
const interrupted = Date.now();
await page.keyboard.press("c");
await page.keyboard.up("Control");
await page.waitForFunction(() => window.minpath.exitCode() !== null, {timeout: 60000, polling: 10});
const ended = Date.now() - interrupted;
const stood = Math.max(...await page.evaluate(() => window.gaps));
console.log(`a 1 MB paste: the page's timers stood still ${stood.toFixed(0)} ms at most; Ctrl+C to the ending ${ended} ms`);
await browser.close();
server.kill();
