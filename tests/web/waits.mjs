// Waits on the page's screen for the web tests: each ends as soon as what it waits for is there,
// and fails, showing the screen, once the screen has stood still without it.
import assert from "node:assert/strict";

// The terminal's rows as text, and as one text.
export const Rows = (page) => page.evaluate(() => window.minpath.rows());
export const Screen = async (page) => (await Rows(page)).join("\n");
export const Sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A wait fails as soon as the screen has stood still for StillMs while the page answered at once:
// the program waits for a key, and what the wait looks for is not coming. On a screen that keeps
// changing, or while the page is busy running the program, it gives up after WaitMs.
const StillMs = 2000, WaitMs = 30000;

// Waits until `test(arg)` holds in the page; fails saying `what` did not come, with the screen.
export async function Await(page, what, test, arg) {
  const started = Date.now();
  let last, stillSince = started;
  for (;;) {
    const asked = Date.now();
    if (await page.evaluate(test, arg)) return;
    const screen = await Screen(page);
    const now = Date.now();
    if (screen !== last || now - asked > 100) [last, stillSince] = [screen, now];
    const still = now - stillSince >= StillMs;
    if (still || now - started >= WaitMs)
      assert.fail(`${what}: ${still ? `the screen stood still for ${StillMs} ms` : `not within ${WaitMs} ms`}; ` +
                  `the screen:\n${screen}`);
    await Sleep(20);
  }
}

// Waits until the terminal shows `text`.
export const WaitForText = (page, text) =>
  Await(page, `"${text}" never shown`, (wanted) => window.minpath.rows().join("\n").includes(wanted), text);
