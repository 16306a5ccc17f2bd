// The page in Debian's headless chromium: a static server for the built site and a browser tab on it;
// what the page downloads lands in a folder of the browser's own.
import {createServer} from "node:http";
import {readFile, mkdtemp, rm} from "node:fs/promises";
import {existsSync} from "node:fs";
import {tmpdir} from "node:os";
import {extname, join, resolve} from "node:path";
import {createRequire} from "node:module";

const require = createRequire(new URL("../../web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");

const Types = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
               ".css": "text/css", ".wasm": "application/wasm", ".woff2": "font/woff2", ".svg": "image/svg+xml",
               ".webmanifest": "application/manifest+json"};

// Serves `site` on a free port of 127.0.0.1; resolves to the server, its address and the paths it
// has served, in order.
function Serve(site) {
  const served = [];
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, "http://host").pathname;
    served.push(path);
    const file = resolve(site, "." + (path.endsWith("/") ? path + "index.html" : path));
    try {
      const body = await readFile(file);
      response.writeHead(200, {"Content-Type": Types[extname(file)] ?? "application/octet-stream"});
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done({server, served, origin: `http://127.0.0.1:${server.address().port}`})));
}

// Sets a tab of a browser with a real density to a window of `width` x `height` CSS pixels at
// that density (the session that sets it stays open, as its settings go with it); `hasTouch`: a
// touch screen, on which `(pointer: coarse)` holds.
export async function Resize(page, {width, height, hasTouch = false}) {
  const session = await page.createCDPSession();
  await session.send("Emulation.setDeviceMetricsOverride", {width, height, deviceScaleFactor: 0, mobile: hasTouch});
  await session.send("Emulation.setTouchEmulationEnabled", {enabled: hasTouch});
}

// The browser: MINPATH_CHROMIUM, else chromium (or chromium-browser) on PATH.
function BrowserPath() {
  if (process.env.MINPATH_CHROMIUM) return process.env.MINPATH_CHROMIUM;
  for (const dir of (process.env.PATH ?? "").split(":"))
    for (const name of ["chromium", "chromium-browser"])
      if (existsSync(join(dir, name))) return join(dir, name);
  throw new Error("chromium not found on PATH (set MINPATH_CHROMIUM)");
}

// A headless browser and its server on `site`; `open(path, viewport)` gives a fresh tab on a path of
// the site ("/?renderer=dom"), loaded; `downloads` is the folder downloads are saved in, `served` the
// paths the server has served, `origin` its address. The page may use the clipboard. With `origin`
// given the site is taken from the server there (and `served` stays empty). `deviceScale`: the
// screen's device pixels per CSS pixel, a real one (an emulated one leaves the WebGL canvas at its
// CSS size); its tabs' size is set by Resize.
export async function StartBrowser(site, {origin: given = null, deviceScale = 0} = {}) {
  const {server, served, origin} = given ? {server: null, served: [], origin: given} : await Serve(site);
  const profile = await mkdtemp(join(tmpdir(), "minpath-chromium-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (deviceScale) args.push(`--force-device-scale-factor=${deviceScale}`, "--window-size=1024,768");
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const downloads = join(profile, "downloads");
  const browser = await puppeteer.launch({executablePath: BrowserPath(), headless: true, args, userDataDir: profile,
                                          defaultViewport: deviceScale ? null : undefined,
                                          downloadBehavior: {policy: "allow", downloadPath: downloads}});
  await browser.defaultBrowserContext().overridePermissions(origin, ["clipboard-read", "clipboard-sanitized-write"]);
  return {
    downloads,
    served,
    origin,
    // A blank tab whose `goto` takes paths of the site.
    async newTab(viewport = {width: 1024, height: 768}) {
      const page = await browser.newPage();
      await (deviceScale ? Resize(page, viewport) : page.setViewport(viewport));
      page.on("pageerror", (error) => console.error("page error:", error));
      const goto = page.goto.bind(page);
      page.goto = async (path) => {  // loaded, and the terminal open
        const response = await goto(origin + path, {waitUntil: "load"});
        await page.evaluate(() => window.minpath.opened);
        return response;
      };
      return page;
    },
    async open(path, viewport) {
      const page = await this.newTab(viewport);
      await page.goto(path);
      return page;
    },
    async close() {
      await browser.close();
      server?.close();
      await rm(profile, {recursive: true, force: true});
    },
  };
}
