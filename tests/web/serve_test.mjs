// The site's server (web/serve.py, what scripts/web serves with): each file in the coding the
// browser accepts, with its type; a class at once, slow and oversized requests, symlinks and
// malformed requests, all on loopback; --lan on every address; a taken port said in one line,
// exit code 2.
// Usage: node serve_test.mjs <site folder>
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {spawn} from "node:child_process";
import {once} from "node:events";
import {connect, createServer} from "node:net";
import {get} from "node:http";
import {mkdirSync, mkdtempSync, readFileSync, symlinkSync, writeFileSync} from "node:fs";
import {networkInterfaces, tmpdir} from "node:os";
import {join} from "node:path";
import {brotliDecompressSync, gunzipSync} from "node:zlib";

import {Closed, Exchange, HeavyHeaders, PageLatency, PeakMegabytes, Serve, SitePaths, Sleep, SlowConnections,
        StartServer, Visitors} from "./serve_load.mjs";

const site = process.argv[2];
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
  server = await StartServer(site);
  origin = server.origin;
});
after(() => server.child.kill());

// GET `path` with these request headers: status, headers and the body as sent.
function Get(path, headers, from = origin) {
  return new Promise((done, fail) => {
    get(from + path, {headers}, (response) => {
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
  const {code, out, err} = await RunToEnd("python3", [Serve, "--port", String(taken.address().port), site]);
  taken.close();
  assert.deepEqual([code, out, err.trimEnd().split("\n").length], [2, "", 1], err);
  assert.match(err, /--port/);
  const script = await RunToEnd("bash", [scripts, "--port", "eighty"]);
  assert.deepEqual([script.code, script.err.trimEnd().split("\n").length], [2, 1], script.err);
  assert.match(script.err, /--port/);
});

test("a class at once: 300 visitors each take every file of the site, with no error, within 30 s", async () => {
  const {seconds, failed, requests} = await Visitors(origin, SitePaths(site), 300);
  assert.equal(failed, 0, `${failed} of ${requests} requests failed`);
  assert.ok(seconds < 30, `${seconds} s`);
});

test("slow and silent connections are closed within seconds; 1,000 of them leave a visitor served within 2 s", async () => {
  const silent = connect(server.port, "127.0.0.1");
  silent.on("error", () => {});
  const silentClosed = Closed(silent);
  const slow = await SlowConnections(server.port, 1000, 30);
  try {
    assert.equal(slow.open, 1000);
    const latency = await PageLatency(origin);
    assert.ok(latency < 2000, `the page in ${latency} ms`);
    const closed = await slow.closed();
    assert.notEqual(closed, null, "the slow connections were still open after 30 s");
    assert.ok(await Promise.race([silentClosed.then(() => true), Sleep(5000, false)]), "the silent connection is open");
  } finally {
    slow.stop();
    silent.destroy();
  }
});

test("a request's headers are bounded, and the server's memory with them", async () => {
  const header = (size) => `X-Long: ${"a".repeat(size)}\r\n`;
  const request = (headers) => `GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n${headers}Connection: close\r\n\r\n`;
  const status = async (headers) => (await Exchange(server.port, request(headers))).split("\r\n")[0];
  assert.equal(await status(header(1000).repeat(10)), "HTTP/1.1 200 OK", "10 KB of headers");
  assert.equal(await status(header(1000).repeat(20)), "HTTP/1.1 431 Request Header Fields Too Large", "20 KB of headers");
  assert.equal(await status(header(20000)), "HTTP/1.1 431 Request Header Fields Too Large", "one header of 20 KB");
  // 300 connections each trying to send 100 headers of 64 KB.
  const heavy = await HeavyHeaders(server.port, 300, 99, 65536);
  try {
    const peak = PeakMegabytes(server.child.pid);
    assert.ok(peak < 200, `${peak} MB`);
    assert.ok(await PageLatency(origin) < 2000);
  } finally {
    heavy.stop();
  }
});

test("no file outside the site is sent, through a symlink or otherwise; one inside is", async () => {
  const outside = mkdtempSync(join(tmpdir(), "minpath-outside-"));
  writeFileSync(join(outside, "secret.html"), "secret\n");
  const linked = mkdtempSync(join(tmpdir(), "minpath-site-"));
  writeFileSync(join(linked, "index.html"), "<!doctype html>\n");
  mkdirSync(join(linked, "inner"));
  writeFileSync(join(linked, "inner", "page.html"), "inner\n");
  symlinkSync("/etc/passwd", join(linked, "passwd"));
  symlinkSync(outside, join(linked, "folder"));
  symlinkSync(join(outside, "secret.html"), join(linked, "inner", "index.html"));
  symlinkSync("/etc/passwd", join(linked, "index.html.gz"));
  symlinkSync("inner/page.html", join(linked, "same.html"));
  const served = await StartServer(linked);
  try {
    const cases = [["/passwd", 404], ["/folder/secret.html", 404], ["/inner/", 404], ["/same.html", 200, "inner\n"],
                   ["/", 200, "<!doctype html>\n"], ["/inner/page.html", 200, "inner\n"]];
    for (const [path, status, body] of cases) {
      const answer = await Get(path, {"Accept-Encoding": "gzip"}, served.origin);
      assert.equal(answer.status, status, path);
      if (body) assert.equal(String(answer.body), body, path);
    }
  } finally {
    served.child.kill();
  }
});

test("a malformed request is answered with its error and the connection closed; the log shows it escaped", async () => {
  const cases = [["GET http://[::1/index.html HTTP/1.1", 400], ["GET /index.html", 400], ["GET / HTTP/1.1 more", 400],
                 ["GET index.html HTTP/1.1", 400], ["GET / HTTP/2.0", 505], ["GET / FTP/1.0", 400],
                 ["POST / HTTP/1.1", 405], ["GET / HTTP/1.1\r\nHost 127.0.0.1", 400], ["GET /%00 HTTP/1.1", 404],
                 ["GET /\x1b[2J HTTP/1.1", 404]];
  for (const [head, status] of cases) {
    const answer = await Exchange(server.port, `${head}\r\nConnection: close\r\n\r\n`);
    assert.match(answer, new RegExp(`^HTTP/1\\.1 ${status} `), JSON.stringify(head));
  }
  assert.equal((await Get("/", {})).status, 200, "still serving");
  assert.doesNotMatch(server.log(), /\x1b|Traceback/);
  assert.match(server.log(), /"GET \/\\x1b\[2J HTTP\/1\.1" 404/);
});

test("--lan listens on every address and names a link for each; without it, 127.0.0.1 alone", async () => {
  const links = (out) => out.match(/http:\/\/\S+\//g);
  // Other loopback addresses than the one served without --lan: IPv6's where the machine has it.
  const ipv6 = Object.values(networkInterfaces()).flat().some(({address}) => address === "::1");
  const others = (port) => [`http://127.0.0.2:${port}`, ...(ipv6 ? [`http://[::1]:${port}`] : [])];
  const lan = await StartServer(site, {args: ["--lan"]});
  try {
    // Every address of this machine but loopback's and the IPv6 link-local ones (which need a zone).
    const own = Object.values(networkInterfaces()).flat().filter((address) => !address.internal && !address.address.startsWith("fe80:"));
    const named = own.map(({family, address}) => `http://${family === "IPv6" ? `[${address}]` : address}:${lan.port}/`);
    assert.deepEqual(new Set(links(lan.out)), new Set([lan.origin + "/", ...named]), lan.out);
    for (const other of others(lan.port))
      assert.equal((await Get("/", {}, other)).status, 200, other);
  } finally {
    lan.child.kill();
  }
  assert.deepEqual(links(server.out), [origin + "/"]);
  for (const other of others(server.port))
    await assert.rejects(Get("/", {}, other), /ECONNREFUSED/, other);
});
