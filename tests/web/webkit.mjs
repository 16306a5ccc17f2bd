// WebKitGTK's browser for the page's tests: MiniBrowser in automation mode on an X screen of its
// own (Xvfb), WebKitWebDriver attached to it, and a small client of the WebDriver protocol. Its tab
// answers the part of puppeteer's page that the tests of every engine use: goto, evaluate,
// keyboard.press and keyboard.type, close.
import {spawn} from "node:child_process";
import {once} from "node:events";
import {createServer} from "node:net";

// The WebDriver characters of the keys the tests press by name.
const Keys = {Enter: "\uE007", Escape: "\uE00C", Backspace: "\uE003"};
const StartMs = 20000;  // for the X screen, the browser and its driver to come up

async function FreePort() {
  const server = createServer().listen(0, "127.0.0.1");
  await once(server, "listening");
  const {port} = server.address();
  server.close();
  return port;
}

// An X screen on a display Xvfb picks: the server and the display's name.
async function StartScreen() {
  const server = spawn("Xvfb", ["-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
                       {stdio: ["ignore", "ignore", "inherit", "pipe"]});
  const [number] = await Promise.race([once(server.stdio[3], "data"), once(server, "exit").then(([code]) => {
    throw new Error(`Xvfb ended with code ${code}`);
  })]);
  return {server, display: `:${String(number).trim()}`};
}

// One WebDriver command: its value, or an error naming the command and what the driver said.
async function Command(base, method, path, body) {
  const response = await fetch(base + path, {method, headers: {"Content-Type": "application/json"},
                                             body: body === undefined ? undefined : JSON.stringify(body)});
  const {value} = await response.json();
  if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
  return value;
}

// MiniBrowser (`browserPath`) and a session of its driver; `open(url)` shows `url` in a window of
// 1024 x 768 and gives its tab.
export async function StartWebKit(browserPath) {
  const {server, display} = await StartScreen();
  const inspector = await FreePort(), port = await FreePort();
  const browser = spawn(browserPath, ["--automation"], {
    stdio: "ignore", env: {...process.env, DISPLAY: display, WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspector}`}});
  const driver = spawn("WebKitWebDriver", [`--port=${port}`, `--target=127.0.0.1:${inspector}`], {stdio: "ignore"});
  const stop = () => [driver, browser, server].forEach((child) => child.kill());
  let session = null;
  for (const started = Date.now(); session === null; await new Promise((done) => setTimeout(done, 100))) {
    session = await Command(`http://127.0.0.1:${port}`, "POST", "/session", {capabilities: {}}).catch((error) => {
      if (Date.now() - started < StartMs) return null;
      stop();
      throw error;
    });
  }
  const base = `http://127.0.0.1:${port}/session/${session.sessionId}`;
  const send = (method, path, body) => Command(base, method, path, body);
  const keys = (values) => send("POST", "/actions", {actions: [{type: "key", id: "keyboard", actions: values.flatMap(
    (value) => [{type: "keyDown", value}, {type: "keyUp", value}])}]});
  const tab = {
    async goto(url) { await send("POST", "/url", {url}); },
    evaluate: (test, ...args) => send("POST", "/execute/sync", {script: `return (${test}).apply(null, arguments)`, args}),
    keyboard: {
      press: (key) => keys([Keys[key] ?? key]),
      type: (text) => keys([...text]),
    },
    // The next test's page comes in a window of its own, whatever this one's page asks on leaving.
    async close() {
      const {handle} = await send("POST", "/window/new", {type: "window"});
      await send("DELETE", "/window");
      await send("POST", "/window", {handle});
    },
  };
  return {
    async open(url) {
      await send("POST", "/window/rect", {width: 1024, height: 768});
      await tab.goto(url);
      return tab;
    },
    async close() {
      await send("DELETE", "").catch(() => {});
      stop();
    },
  };
}
