// The page's weight and speed in headless chromium: the bytes it loads (and gzipped), the wasm,
// the time from navigation start to the start menu on the screen, and from a digit's keydown to
// its echo in the terminal's rows (median and worst of 20).
// Usage: node measure.mjs <site folder> <texts program (tests/web/texts.cpp)>
import {execFileSync} from "node:child_process";
import {gzipSync} from "node:zlib";
import {readFileSync} from "node:fs";
import {join} from "node:path";

import {StartBrowser} from "./browser.mjs";

const site = process.argv[2];
// The screens' texts as the program has them; the vertex count's question up to its answer.
const Texts = JSON.parse(execFileSync(process.argv[3], {encoding: "utf8"}));
const menu = Texts.startMenu[1];
const asked = [...Texts.vertexCount.lines[1]].slice(0, Texts.vertexCount.answerColumn - 1).join("");
const browser = await StartBrowser(site);

// Loads `path` and gives the bytes of every response and the time the start menu first showed.
async function Load(path) {
  const bodies = [];
  const page = await browser.newTab();
  page.on("response", async (response) => {
    if (response.status() === 200) bodies.push({url: response.url(), body: await response.buffer()});
  });
  await page.evaluateOnNewDocument((wanted) => {
    const look = () => {
      if (window.minpath?.rows().join("\n").includes(wanted)) window.menuShownAt = performance.now();
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }, menu);
  await page.goto(path);
  await page.waitForFunction(() => window.menuShownAt !== undefined, {timeout: 10000});
  return {page, bodies, menuMs: await page.evaluate(() => window.menuShownAt)};
}

const KiB = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const sum = (values) => values.reduce((a, b) => a + b, 0);

const first = await Load("/");
await new Promise((done) => setTimeout(done, 500));  // responses still being read
const total = sum(first.bodies.map(({body}) => body.length));
const gzipped = sum(first.bodies.map(({body}) => gzipSync(body, {level: 9}).length));
console.log(`page weight: ${KiB(total)} in ${first.bodies.length} files, ${KiB(gzipped)} gzipped`);
for (const {url, body} of first.bodies) console.log(`  ${new URL(url).pathname}: ${KiB(body.length)}`);
const wasm = readFileSync(join(site, "minpath.wasm"));
console.log(`wasm: ${KiB(wasm.length)}, ${KiB(gzipSync(wasm, {level: 9}).length)} gzipped`);
console.log(`navigation start to start menu, first load: ${first.menuMs.toFixed(0)} ms`);
await first.page.close();

let page;
for (const path of ["/", "/?renderer=dom"]) {
  const menus = [];
  for (let i = 0; i < 5; ++i) {
    if (page) await page.close();
    const load = await Load(path);
    menus.push(load.menuMs.toFixed(0));
    page = load.page;
  }
  console.log(`navigation start to start menu, ${path}: ${menus.join(", ")} ms`);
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
await browser.close();
