// Loads for the site's server (web/serve.py), all sent to loopback and each bounded in count and
// time: visitors taking the whole site at once, connections that send their request slowly or
// with oversized headers, and single raw requests. Used by serve_test.mjs and measure_serve.mjs.
import {spawn} from "node:child_process";
import {once} from "node:events";
import {readdirSync, readFileSync} from "node:fs";
import {Agent, get} from "node:http";
import {connect} from "node:net";
import {setTimeout} from "node:timers/promises";

// A wait that does not keep node running by itself (each is raced against sockets that do).
export const Sleep = (ms, value) => setTimeout(ms, value, {ref: false});

// Resolves when the socket has closed, whatever error came first (events.once would reject on one).
export const Closed = (socket) => new Promise((done) => socket.once("close", done));

export const Serve = new URL("../../web/serve.py", import.meta.url).pathname;

// Starts a server (`serve`, web/serve.py by default) for `site` on a free port, with `args` before
// the site; `nofile` lowers its limit of open files first (a desktop's usual 1024). Gives its
// process, the address lines it printed, its loopback origin and port, and `log()`: what it has
// written to standard error so far.
export async function StartServer(site, {args = [], serve = Serve, nofile} = {}) {
  const command = ["python3", serve, ...args, "--port", "0", site];
  const child = nofile
    ? spawn("sh", ["-c", `ulimit -Sn ${Number(nofile)} && exec "$@"`, "sh", ...command])
    : spawn(command[0], command.slice(1));
  let log = "";
  child.stderr.on("data", (data) => { log += data; });
  const [out] = await once(child.stdout, "data");
  const origin = String(out).match(/http:\/\/127\.0\.0\.1:\d+/)[0];
  return {child, out: String(out), origin, port: Number(new URL(origin).port), log: () => log};
}

// The paths of every file of the site, as a browser asks for them (the page by its folder).
export function SitePaths(site) {
  return readdirSync(site).filter((file) => !/\.(gz|br)$/.test(file)).map((file) => file === "index.html" ? "/" : "/" + file);
}

// One GET through `agent`: true when it came whole with status 200 within 30 s.
function Fetched(url, agent) {
  return new Promise((done) => {
    const request = get(url, {agent, headers: {"Accept-Encoding": "br, gzip"}, timeout: 30000}, (response) => {
      let size = 0;
      response.on("data", (chunk) => { size += chunk.length; });
      response.on("end", () => done(response.statusCode === 200 && size === Number(response.headers["content-length"])));
      response.on("error", () => done(false));
    });
    request.on("timeout", () => request.destroy());
    request.on("error", () => done(false));
  });
}

// `count` visitors at once, each taking every path over up to six connections as a browser does:
// the seconds until the last one had all, and how many requests failed.
export async function Visitors(origin, paths, count) {
  const start = performance.now();
  const failures = await Promise.all(Array.from({length: count}, async () => {
    const agent = new Agent({keepAlive: true, maxSockets: 6});
    const fetched = await Promise.all(paths.map((path) => Fetched(origin + path, agent)));
    agent.destroy();
    return fetched.filter((ok) => !ok).length;
  }));
  return {seconds: (performance.now() - start) / 1000, failed: failures.reduce((sum, n) => sum + n, 0), requests: count * paths.length};
}

// The milliseconds one visitor waits for the page on a fresh connection (Infinity: not within 30 s).
export async function PageLatency(origin) {
  const start = performance.now();
  const agent = new Agent();
  const ok = await Fetched(origin + "/", agent);
  agent.destroy();
  return ok ? performance.now() - start : Infinity;
}

// Opens `count` connections at once, each sending `head` and then one byte a second of a header
// that never ends, for at most `seconds`. Resolves once all are open (or 10 s have passed) with
// `open` (how many connected), `closed()` (resolves with the seconds from now until the server
// closed every one, or null when `seconds` ran out first) and `stop()`.
export async function SlowConnections(port, count, seconds) {
  const head = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
  let connected = 0;  // counted as they open: on a loaded machine the first may be closed already
  const sockets = Array.from({length: count}, () => {
    const socket = connect(port, "127.0.0.1");
    const ticking = setInterval(() => socket.write("a"), 1000);
    socket.on("connect", () => {
      ++connected;
      socket.write(head);
    });
    socket.on("error", () => {});
    socket.on("close", () => clearInterval(ticking));
    return socket;
  });
  const opened = Promise.all(sockets.map((socket) => once(socket, "connect").catch(() => {})));
  await Promise.race([opened, Sleep(10000)]);
  const start = performance.now();
  const stop = () => sockets.forEach((socket) => socket.destroy());
  const allClosed = Promise.all(sockets.map((socket) => Closed(socket)));
  const closed = () => Promise.race([allClosed.then(() => (performance.now() - start) / 1000), Sleep(seconds * 1000, null)]);
  return {open: connected, closed, stop};
}

// Opens `count` connections that each send a request with `lines` header lines of `length` bytes
// besides its Host; resolves once each has sent it all or been closed. Gives `stop()`, which
// closes those still open.
export async function HeavyHeaders(port, count, lines, length) {
  const line = "X-Heavy: " + "a".repeat(length - 11) + "\r\n";
  const sockets = [];
  await Promise.all(Array.from({length: count}, async () => {
    const socket = connect(port, "127.0.0.1");
    sockets.push(socket);
    socket.on("error", () => {});
    const gone = Closed(socket);
    try {
      await once(socket, "connect");
      socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
      for (let n = 0; n < lines && !socket.destroyed; ++n)
        if (!socket.write(line)) await Promise.race([once(socket, "drain"), gone]);
      socket.write("\r\n");
    } catch {
      // closed by the server: this one is done
    }
  }));
  return {stop: () => sockets.forEach((socket) => socket.destroy())};
}

// The process's peak resident memory in MB, as the kernel counts it.
export function PeakMegabytes(pid) {
  return Number(readFileSync(`/proc/${pid}/status`, "utf8").match(/VmHWM:\s+(\d+) kB/)[1]) / 1024;
}

// Sends `request` as it is on a new connection: what came back until the server closed it, or
// until 5 s passed.
export async function Exchange(port, request) {
  const socket = connect(port, "127.0.0.1");
  let answer = "";
  socket.on("data", (data) => { answer += data; });
  socket.on("error", () => {});
  socket.write(request);
  await Promise.race([Closed(socket), Sleep(5000)]);
  socket.destroy();
  return answer;
}
