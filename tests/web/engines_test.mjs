// The page in one engine (chromium, firefox or webkit): a whole pass typed, a link, and the page as
// one file opened from disk with a link. The other engines give the same screens as chromium, where
// the page's other tests run.
// Usage: node engines_test.mjs <site folder> <texts program (tests/web/texts.cpp)> <engine> <the page as one file>
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {statSync} from "node:fs";
import {pathToFileURL} from "node:url";

import {StartBrowser} from "./browser.mjs";
import {WaitForText} from "./waits.mjs";
import {Texts, Asked, EndingLine, WaitForEnding, PictureShown, TypeLines, EnterGraph, AssertReport} from "./dialogue.mjs";

const [site, , engine, oneFile] = process.argv.slice(2);
const LargestFile = 450000;  // bytes: the page as one file goes by e-mail and onto a course site

let browser;
before(async () => { browser = await StartBrowser(site, {engine}); });
after(async () => { await browser.close(); });

// What went wrong in the page and the service workers it asked for (tests/web/browser.mjs).
const Recorded = (page) => page.evaluate(() => window.recorded);

// A linked graph typed up to its picture's prompt: the picture, then the path's ends typed and its report.
async function LinkedPass(page, headline, path) {
  await WaitForText(page, Texts.drawPrompt[1]);
  await page.keyboard.press("Enter");
  await PictureShown(page);
  await page.keyboard.press("x");
  await AssertReport(page, headline, path);
}

test(`${engine}: a whole pass, the pictures in sixel, the path found, Esc ends with code 0`, async () => {
  const page = await browser.open("/");
  await EnterGraph(page);
  await page.keyboard.press("Enter");
  await PictureShown(page);
  await page.keyboard.press("x");
  await WaitForText(page, Asked(Texts.startVertex));
  await TypeLines(page, ["1", "3"]);
  await AssertReport(page, Texts.pathHeadline136, ["1", "2", "3"]);
  await page.keyboard.press("Enter");
  await PictureShown(page);
  await page.keyboard.press(" ");
  await WaitForText(page, Texts.continueMenu[1]);
  await page.keyboard.press("Escape");
  assert.deepEqual(await WaitForEnding(page), [EndingLine, 0]);
  assert.deepEqual((await Recorded(page)).errors, []);
  await page.close();
});

test(`${engine}: a link types its graph and, after the picture, the path's ends`, async () => {
  const page = await browser.open("/#g=4;2:5,3:7;3:1;1:3;;1-3");
  await LinkedPass(page, Texts.pathHeadline136, ["1", "2", "3"]);
  assert.deepEqual((await Recorded(page)).errors, []);
  await page.close();
});

test(`${engine}: the page as one file opened from disk: the start menu; with a link, the graph typed and its path reported; nothing fetched, no service worker`, async () => {
  assert.equal(statSync(oneFile).size <= LargestFile, true, `${statSync(oneFile).size} bytes`);
  const file = pathToFileURL(oneFile).href;
  const plain = await browser.open(file);
  await WaitForText(plain, Texts.startMenu[1]);
  await plain.close();

  const page = await browser.open(`${file}#g=4;2:5,3:2;4:3;2:1,4:9;;1-4`);
  await LinkedPass(page, Texts.pathHeadline146, ["1", "3", "2", "4"]);
  assert.deepEqual(await Recorded(page), {errors: [], workers: []});
  assert.deepEqual(await page.evaluate(() => [performance.getEntriesByType("resource").map((entry) => entry.name),
                                              document.querySelector('link[rel="manifest"]')]), [[], null]);
  await page.close();
});
