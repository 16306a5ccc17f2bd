// The page in a browser of each engine: headless chromium and firefox driven by puppeteer,
// WebKitGTK's MiniBrowser over WebDriver (tests/web/webkit.mjs); a static server for the built
// site; what the page downloads lands in a folder of the browser's own (chromium's).
import {createServer} from "node:http";
import {readFile, writeFile, mkdtemp, rm} from "node:fs/promises";
import {existsSync} from "node:fs";
import {tmpdir} from "node:os";
import {basename, extname, join, resolve} from "node:path";
import {fileURLToPath, pathToFileURL} from "node:url";
import {createRequire} from "node:module";

import {StartWebKit} from "./webkit.mjs";

const require = createRequire(new URL("../../web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");

const Types = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
               ".css": "text/css", ".wasm": "application/wasm", ".woff2": "font/woff2", ".svg": "image/svg+xml",
               ".webmanifest": "application/manifest+json"};

// Run before the page's own scripts: what went wrong in the page (uncaught errors, rejections no
// one handled, console.error) and the service workers it asked for, in window.recorded.
const Recorder = `(() => {
  const recorded = window.recorded = {errors: [], workers: []};
  addEventListener("error", (event) => recorded.errors.push(String(event.error ?? event.message)));
  addEventListener("unhandledrejection", (event) => recorded.errors.push(String(event.reason)));
  const error = console.error;
  console.error = (...args) => { recorded.errors.push(args.join(" ")); error.apply(console, args); };
  const container = navigator.serviceWorker;
  if (container) {
    const register = container.register;
    container.register = (...args) => { recorded.workers.push(String(args[0])); return register.apply(container, args); };
  }
})();`;
// An HTML page with the recorder first in its head, for a browser that cannot run it before the page.
const Recorded = (html) => html.replace("<head>", `<head>\n<script>${Recorder}</script>`);

// Serves `site` on a free port of 127.0.0.1 (its pages recorded, with `record`); resolves to the
// server, its address, the paths it has served, in order, and the paths it is to answer with no
// answer at all, its connection closed.
function Serve(site, record) {
  const served = [], refused = new Set();
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, "http://host").pathname;
    served.push(path);
    if (refused.has(path)) return request.socket.destroy();  // as if the network were gone
    const file = resolve(site, "." + (path.endsWith("/") ? path + "index.html" : path));
    try {
      const body = await readFile(file);
      response.writeHead(200, {"Content-Type": Types[extname(file)] ?? "application/octet-stream"});
      response.end(record && extname(file) === ".html" ? Recorded(String(body)) : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done({server, served, refused, origin: `http://127.0.0.1:${server.address().port}`})));
}

// Sets a tab of a browser with a real density to a window of `width` x `height` CSS pixels at
// that density (the session that sets it stays open, as its settings go with it); `hasTouch`: a
// touch screen, on which `(pointer: coarse)` holds.
export async function Resize(page, {width, height, hasTouch = false}) {
  const session = await page.createCDPSession();
  await session.send("Emulation.setDeviceMetricsOverride", {width, height, deviceScaleFactor: 0, mobile: hasTouch});
  await session.send("Emulation.setTouchEmulationEnabled", {enabled: hasTouch});
}

// The colours ("#RRGGBB") of the screen's pixels in `clip` (CSS pixels), in device pixels: a list
// for each row. Taken as the window shows them (a capture beyond the window would resize it, and
// redraw the terminal).
export async function ScreenPixels(page, clip) {
  const shot = await page.screenshot({clip, encoding: "base64", captureBeyondViewport: false});
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = Object.assign(document.createElement("canvas"), {width: image.width, height: image.height});
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    const hex = (at) => "#" + [0, 1, 2].map((i) => data[at + i].toString(16).padStart(2, "0")).join("").toUpperCase();
    return Array.from({length: image.height}, (_, y) => Array.from({length: image.width}, (_, x) => hex(4 * (y * image.width + x))));
  }, shot);
}

// Each engine's browser: the setting that names it, else the first of these names on PATH (Debian
// keeps MiniBrowser among WebKitGTK's libraries: web.cmake finds it there).
const Browsers = {chromium: ["MINPATH_CHROMIUM", "chromium", "chromium-browser"], firefox: ["MINPATH_FIREFOX", "firefox-esr", "firefox"],
                  webkit: ["MINPATH_MINIBROWSER", "MiniBrowser"]};

function BrowserPath(engine) {
  const [setting, ...names] = Browsers[engine];
  if (process.env[setting]) return process.env[setting];
  for (const dir of (process.env.PATH ?? "").split(":"))
    for (const name of names)
      if (existsSync(join(dir, name))) return join(dir, name);
  throw new Error(`${names[0]} not found on PATH (set ${setting})`);
}

// Until the page's terminal is open (the page as one file starts its scripts once it has unpacked them).
async function TerminalOpen(tab) {
  for (const started = Date.now(); !(await tab.evaluate(() => window.minpath?.opened.then(() => true)));
    await new Promise((done) => setTimeout(done, 20)))
    if (Date.now() - started > 20000) throw new Error("the page never started");
}

// Puppeteer's browser of `engine`, chromium's downloads kept in `downloads`, `host` taken for
// 127.0.0.1 by chromium.
function LaunchPuppeteer(engine, profile, downloads, deviceScale, host) {
  if (engine === "firefox")
    return puppeteer.launch({browser: "firefox", executablePath: BrowserPath(engine), headless: true, userDataDir: profile});
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (deviceScale) args.push(`--force-device-scale-factor=${deviceScale}`, "--window-size=1024,768");
  if (host) args.push(`--host-resolver-rules=MAP ${host} 127.0.0.1`);
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({executablePath: BrowserPath(engine), headless: true, args, userDataDir: profile,
                           defaultViewport: deviceScale ? null : undefined,
                           downloadBehavior: {policy: "allow", downloadPath: downloads}});
}

// A browser of `engine` (chromium, firefox or webkit) and its server on `site`; `open(address,
// viewport)` gives a fresh tab on an address, loaded, its terminal open: a path of the site
// ("/?renderer=dom") or a file's URL. In each tab window.recorded holds what went wrong there
// (`Recorder`). `downloads` is the folder downloads are saved in, `served` the paths the server has
// served, `refused` those it closes the connection for (add to it), `origin` its address. The page may use the clipboard. With `origin` given the site is
// taken from the server there (and `served` stays empty). `deviceScale`: the screen's device pixels
// per CSS pixel, a real one (an emulated one leaves the WebGL canvas at its CSS size); its tabs'
// size is set by Resize. `host`: a name chromium takes for 127.0.0.1 and opens the site under,
// which is not a secure origin as 127.0.0.1 is (nor may the page use the clipboard there).
// Firefox and WebKit give what every engine's tests
// use: open, and in their tabs goto, evaluate, keyboard and close; WebKit's tabs have a window of
// 1024 x 768 and its file pages are recorded copies.
export async function StartBrowser(site, {origin: given = null, deviceScale = 0, engine = "chromium", host = null} = {}) {
  const started = given ? {server: null, served: [], refused: new Set(), origin: given} : await Serve(site, engine === "webkit");
  const {server, served, refused} = started;
  const origin = host ? started.origin.replace("127.0.0.1", host) : started.origin;
  const profile = await mkdtemp(join(tmpdir(), `minpath-${engine}-`));
  const address = (path) => path.startsWith("/") ? origin + path : path;
  const close = async (browser) => {
    await browser.close();
    server?.close();
    await rm(profile, {recursive: true, force: true});
  };
  if (engine === "webkit") {
    const webkit = await StartWebKit(BrowserPath(engine));
    return {
      served, origin,
      async open(path) {
        let url = address(path);
        if (url.startsWith("file:")) {
          const copy = join(profile, basename(fileURLToPath(url)));
          await writeFile(copy, Recorded(await readFile(fileURLToPath(url), "utf8")));
          url = pathToFileURL(copy).href + new URL(url).hash;
        }
        const tab = await webkit.open(url);
        await TerminalOpen(tab);
        return tab;
      },
      close: () => close(webkit),
    };
  }
  const downloads = join(profile, "downloads");
  const browser = await LaunchPuppeteer(engine, profile, downloads, deviceScale, host);
  if (engine === "chromium" && !host)
    await browser.defaultBrowserContext().overridePermissions(origin, ["clipboard-read", "clipboard-sanitized-write"]);
  return {
    downloads,
    served,
    refused,
    origin,
    // A blank tab whose `goto` takes addresses as `open` does.
    async newTab(viewport = {width: 1024, height: 768}) {
      const page = await browser.newPage();
      await (deviceScale ? Resize(page, viewport) : page.setViewport(viewport));
      page.on("pageerror", (error) => console.error("page error:", error));
      await page.evaluateOnNewDocument(Recorder);
      const goto = page.goto.bind(page);
      page.goto = async (path) => {  // loaded, and the terminal open
        const response = await goto(address(path), {waitUntil: "load"});
        await TerminalOpen(page);
        return response;
      };
      return page;
    },
    async open(path, viewport) {
      const page = await this.newTab(viewport);
      await page.goto(path);
      return page;
    },
    close: () => close(browser),
  };
}
