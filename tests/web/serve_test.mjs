// The site's server (web/serve.py, what scripts/web serves with): each file in the coding the
// browser accepts, with its type; a taken port said in one line, exit code 2.
// Usage: node serve_test.mjs <site folder>
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {spawn} from "node:child_process";
import {once} from "node:events";
import {createServer} from "node:net";
import {get} from "node:http";
import {readFileSync} from "node:fs";
import {join} from "node:path";
import {brotliDecompressSync, gunzipSync} from "node:zlib";

const site = process.argv[2];
const serve = new URL("../../web/serve.py", import.meta.url).pathname;
const scripts = new URL("../../scripts/web", import.meta.url).pathname;

// Runs `command` to its end: its exit code and what it wrote.
async function RunToEnd(command, args) {
  const child = spawn(command, args);
  let out = "", err = "";
  child.stdout.on("data", (data) => { out += data; });
  child.stderr.on("data", (data) => { err += data; });
  const [code] = await once(child, "close");
  return {code, out, err};
}

let server, origin;
before(async () => {
  server = spawn("python3", [serve, "--port", "0", site], {stdio: ["ignore", "pipe", "ignore"]});
  const [line] = await once(server.stdout, "data");
  origin = String(line).match(/http:\/\/127\.0\.0\.1:\d+/)[0];
});
after(() => server.kill());

// GET `path` with these request headers: status, headers and the body as sent.
function Get(path, headers) {
  return new Promise((done, fail) => {
    get(origin + path, {headers}, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => done({status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks)}));
    }).on("error", fail);
  });
}

const Decode = {br: brotliDecompressSync, gzip: gunzipSync, undefined: (body) => body};

test("each file in the best coding the browser accepts, the same bytes once decoded, with its type", async () => {
  const files = [["/", "index.html", "text/html; charset=utf-8"], ["/minpath.wasm", "minpath.wasm", "application/wasm"],
                 ["/xterm.mjs", "xterm.mjs", "text/javascript; charset=utf-8"], ["/page.js?x=1", "page.js", "text/javascript; charset=utf-8"],
                 ["/xterm.css", "xterm.css", "text/css; charset=utf-8"], ["/icon.svg", "icon.svg", "image/svg+xml"],
                 ["/minpath.webmanifest", "minpath.webmanifest", "application/manifest+json"]];
  const codings = [["gzip, deflate, br, zstd", "br"], ["gzip, deflate", "gzip"], ["br;q=0, gzip;q=0.5", "gzip"],
                   ["", undefined], ["identity", undefined]];
  for (const [path, file, type] of files) {
    const plain = readFileSync(join(site, file));
    for (const [accept, coding] of codings) {
      const {status, headers, body} = await Get(path, {"Accept-Encoding": accept});
      const what = `${path} for "${accept}"`;
      assert.deepEqual([status, headers["content-type"], headers["content-encoding"], headers.vary],
                       [200, type, coding, "Accept-Encoding"], what);
      assert.equal(Number(headers["content-length"]), body.length, what);
      assert.equal(Decode[coding](body).equals(plain), true, what);
      if (coding === "br") assert.equal(body.length < plain.length / 2, true, `${what}: ${body.length} of ${plain.length}`);
    }
  }
  // Already compressed: the font goes as it is.
  const font = await Get("/DejaVuSansMono.woff2", {"Accept-Encoding": "br, gzip"});
  assert.deepEqual([font.headers["content-type"], font.headers["content-encoding"]], ["font/woff2", undefined]);
});

test("a file asked again with its tag is not sent again; nothing outside the site is sent", async () => {
  const first = await Get("/minpath.wasm", {"Accept-Encoding": "br"});
  const again = await Get("/minpath.wasm", {"Accept-Encoding": "br", "If-None-Match": first.headers.etag});
  assert.deepEqual([again.status, again.body.length], [304, 0]);
  for (const path of ["/nothing.js", "/../web/serve.py", "/%2e%2e/%2e%2e/etc/passwd", "/.git"])
    assert.equal((await Get(path, {})).status, 404, path);
});

test("a taken port, or none, is told in one line naming --port, exit code 2", async () => {
  const taken = createServer().listen(0, "127.0.0.1");
  await once(taken, "listening");
  const {code, out, err} = await RunToEnd("python3", [serve, "--port", String(taken.address().port), site]);
  taken.close();
  assert.deepEqual([code, out, err.trimEnd().split("\n").length], [2, "", 1], err);
  assert.match(err, /--port/);
  const script = await RunToEnd("bash", [scripts, "--port", "eighty"]);
  assert.deepEqual([script.code, script.err.trimEnd().split("\n").length], [2, 1], script.err);
  assert.match(script.err, /--port/);
});
