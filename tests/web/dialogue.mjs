// The program's dialogue in the page as the page's tests read and type it, in every engine: the
// terminal's rows from its buffer, waits that end when the screen stops changing, keys typed as a
// person types them. The texts are the program's: each page test takes the texts program
// (tests/web/texts.cpp) as its second argument.
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";

// The screens' texts and the picture's colours, as the program has them.
export const Texts = JSON.parse(execFileSync(process.argv[3], {encoding: "utf8"}));
// A question's middle line up to where its answer is typed.
export const Asked = (question) => [...question.lines[1]].slice(0, question.answerColumn - 1).join("");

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

// The page's line at a run's end.
export const EndingLine = "Программа завершена. Enter — начать заново";

// Waits until the ending line is visible and gives its text and the exit code it keeps.
export async function WaitForEnding(page) {
  await Await(page, "no ending line", () => {
    const ending = document.querySelector("#ending-text");
    return ending !== null && ending.getClientRects().length > 0 && getComputedStyle(ending).visibility !== "hidden";
  });
  return page.evaluate(() => [window.minpath.ending(), window.minpath.exitCode()]);
}

// A picture in pixels (a sixel image the addon holds) over the middle of the window, the text gone.
export const PictureShown = (page) => Await(page, "no picture shown",
    () => window.minpath.images?.getImageAtBufferCell(40, 12) !== undefined &&
          window.minpath.rows().every((row) => row.trim() === ""));

export async function TypeLines(page, lines) {
  for (const line of lines) {
    await page.keyboard.type(line);
    await page.keyboard.press("Enter");
  }
}

// From the start menu to the vertex count's line read.
export async function ToVertexCount(page) {
  await WaitForText(page, Texts.startMenu[1]);
  await page.keyboard.press("Enter");
  await WaitForText(page, Asked(Texts.vertexCount));
}

// The graph: 1→2 (5), 1→3 (7), 2→3 (1), 3→1 (3); vertex 4 without arcs.
export async function EnterGraph(page) {
  await ToVertexCount(page);
  await TypeLines(page, ["4"]);
  await WaitForText(page, Texts.arcHelp[2]);
  await page.keyboard.press(" ");
  await WaitForText(page, Texts.arcListTitles[0]);
  await TypeLines(page, ["2", "5", "3", "7", "0", "3", "1", "0", "1", "3", "0", "0"]);
  await WaitForText(page, Texts.drawPrompt[1]);
}

// The report of the path found, on the screen: its box, its headline and its vertices.
export async function AssertReport(page, headline, vertices) {
  await WaitForText(page, headline);
  const rows = await Rows(page);
  const path = vertices.join(Texts.separator);
  assert.equal(rows[2].slice(0, Texts.pathBox[0].length), Texts.pathBox[0]);
  assert.equal(rows[3].slice(18, 18 + headline.length), headline);
  assert.equal(rows[4].slice(18, 18 + path.length), path);
}
