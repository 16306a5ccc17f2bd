// The program's dialogue in the page as the page's tests read and type it, in every engine: its
// steps, waited for on the terminal's rows (tests/web/waits.mjs), keys typed as a person types
// them, the ending line and the report. The texts are the program's: each page test takes the
// texts program (tests/web/texts.cpp) as its second argument.
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";

import {Rows, Await, WaitForText} from "./waits.mjs";

// The screens' texts and the picture's colours, as the program has them.
export const Texts = JSON.parse(execFileSync(process.argv[3], {encoding: "utf8"}));
// A question's middle line up to where its answer is typed.
export const Asked = (question) => [...question.lines[1]].slice(0, question.answerColumn - 1).join("");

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
