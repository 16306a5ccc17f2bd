// How the site's server takes a class, each figure on a fresh server on loopback: 300 visitors at
// once taking the whole site (seconds, failed requests), a visitor's wait for the page while 1,000
// slow connections are open (and whether the server closes them), the peak memory under
// connections sending oversized headers, a symlink out of the site, a malformed request line.
// Usage: node measure_serve.mjs <site folder> [--serve <serve.py>] [--nofile N] [--slow COUNT] [--heavy COUNT]
//   --serve: another copy of the server to measure; --nofile: its limit of open files;
//   --slow: how many slow connections (1,000 by default);
//   --heavy: how many connections send requests with 100 headers of 64 KB each (300 by default).
import {mkdtempSync, symlinkSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {parseArgs} from "node:util";

import {Exchange, HeavyHeaders, PageLatency, PeakMegabytes, SitePaths, SlowConnections, StartServer, Visitors} from "./serve_load.mjs";

const {values, positionals: [site]} = parseArgs({allowPositionals: true,
  options: {serve: {type: "string"}, nofile: {type: "string"}, slow: {type: "string", default: "1000"},
           heavy: {type: "string", default: "300"}}});
const start = (folder) => StartServer(folder, {serve: values.serve, nofile: values.nofile});

async function Measure(what, folder, run) {
  const server = await start(folder);
  try {
    console.log(`${what}: ${await run(server)}`);
  } finally {
    server.child.kill("SIGKILL");
  }
}

await Measure("300 visitors at once", site, async ({origin}) => {
  const {seconds, failed, requests} = await Visitors(origin, SitePaths(site), 300);
  return `${seconds.toFixed(2)} s, ${failed} of ${requests} requests failed`;
});
await Measure(`a visitor among ${values.slow} slow connections`, site, async ({origin, port}) => {
  const slow = await SlowConnections(port, Number(values.slow), 20);
  const latency = await PageLatency(origin);
  const closed = await slow.closed();
  slow.stop();
  return `${slow.open} open, the page in ${latency.toFixed(0)} ms, ` +
         (closed === null ? "the slow ones still open after 20 s" : `the slow ones closed within ${closed.toFixed(1)} s`);
});
await Measure(`peak memory under ${values.heavy} connections with oversized headers`, site, async ({child, port}) => {
  const before = PeakMegabytes(child.pid);
  const heavy = await HeavyHeaders(port, Number(values.heavy), 99, 65536);
  await new Promise((done) => setTimeout(done, 3000));
  const peak = PeakMegabytes(child.pid);
  heavy.stop();
  return `${before.toFixed(0)} MB at start, ${peak.toFixed(0)} MB at the peak`;
});
const linked = mkdtempSync(join(tmpdir(), "minpath-site-"));
writeFileSync(join(linked, "index.html"), "<!doctype html>\n");
symlinkSync("/etc/passwd", join(linked, "passwd"));
await Measure("a symlink to /etc/passwd", linked, async ({port}) =>
  (await Exchange(port, "GET /passwd HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")).split("\r\n")[0]);
await Measure("GET http://[::1/index.html", site, async ({port}) =>
  JSON.stringify((await Exchange(port, "GET http://[::1/index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")).split("\r\n")[0]));
