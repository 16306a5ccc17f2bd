// Writes the whole page as one file from the built site, for a page opened from disk (file://),
// where browsers load no ES modules and fetch nothing: the page's scripts bundled into one (the
// terminal widget's addons with them) and the program's WebAssembly, each compressed inside the file
// (gzip in base64, unpacked by web/unpack.js with the browser's DecompressionStream); the
// stylesheet, the font and the icon inside it as they are, and the licences of the parts it holds
// in a comment. The manifest and the service worker stay out: a file neither installs nor needs
// keeping for use offline.
// Usage: node one_file.mjs <site folder> <file to write> <pigz>
import {execFileSync} from "node:child_process";
import {readFileSync, readdirSync, writeFileSync} from "node:fs";
import {extname, join} from "node:path";
import {build} from "esbuild";

const [site, output, pigz] = process.argv.slice(2);
const Types = {".svg": "image/svg+xml", ".woff2": "font/woff2"};
const Read = (name) => readFileSync(join(site, name));
const DataUrl = (name) => `data:${Types[extname(name)]};base64,${Read(name).toString("base64")}`;
const Minified = async (options) => (await build({minify: true, write: false, logLevel: "error", ...options})).outputFiles[0].text;
// The page's module that keeps the site for use offline (web/offline.js), empty: a file keeps no site.
const NoOffline = {name: "no-offline", setup(build) {
  build.onLoad({filter: /[\\/]offline\.js$/}, () => ({contents: "export function KeepOffline() {}"}));
}};
// A packed part of the page: its bytes gzipped (pigz -11: zopfli's deflate, a twentieth smaller than
// gzip -9), in base64, in an inert script element.
const Packed = (id, bytes) => `<script type="application/gzip" id="${id}">${
  execFileSync(pigz, ["-11", "-n", "-c"], {input: bytes, maxBuffer: 1 << 26}).toString("base64")}</script>\n`;

const html = Read("index.html").toString();
// The program's script (emscripten's, a classic one) and the page's module with all it imports.
const ScriptTag = /<script (type="module" )?src="([^"]+)"><\/script>\n/g;
const scripts = new Map();
for (const [tag, module, src] of html.matchAll(ScriptTag)) {
  scripts.set(tag, module
    ? Packed("page-script", await Minified({entryPoints: [join(site, src)], bundle: true, format: "iife", plugins: [NoOffline]}))
    : Packed("program-script", await Minified({entryPoints: [join(site, src)]})));
}
const start = await Minified({entryPoints: [new URL("unpack.js", import.meta.url).pathname]});
const licences = readdirSync(site).filter((name) => name.endsWith(".LICENSE")).map((name) => `${name}:\n${Read(name)}`);

writeFileSync(output, html
  .replace(/<link rel="(\w+)" href="([^"]+)"[^>]*>\n/g, (tag, rel, href) => {
    if (rel === "icon") return tag.replace(href, DataUrl(href));
    if (rel === "stylesheet") return `<style>\n${Read(href)}</style>\n`;
    return "";  // the manifest, and preloads of what is inside
  })
  .replace(/url\("([^"]+\.woff2)"\)/g, (_, font) => `url("${DataUrl(font)}")`)
  .replace(ScriptTag, (tag) => scripts.get(tag))
  .replace("</body>", () => `${Packed("program", Read("minpath.wasm"))}<script>${start}</script>\n<!--\n${licences.join("\n")}-->\n</body>`));
