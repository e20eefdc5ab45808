// page-speed.js <small.html> <big.html> <steps>: opens two pages of the same walk, one whose
// program was given a short input and one given megabytes of it, in headless Chromium at
// 1280x720, and steps through each with the Right arrow key, as a student does: the big one must
// load and step about as fast as the small one (within three times its time and a second or two
// more: both are timed side by side on the same machine, so a loaded one slows both alike).
// Says "skipped:" and why without playwright-core or Chromium (in CI, a failure).
/* eslint-env node, browser */
"use strict";
const path = require("path");
const url = require("url");

const [smallPath, bigPath, stepsText] = process.argv.slice(2);
const steps = Number(stepsText);
if (!bigPath || !(steps > 0)) {
  console.error("usage: page-speed.js <small.html> <big.html> <steps>");
  process.exit(2);
}
const { launch } = require("./chromium.js").browserTools("page-speed.js");

// How long the page takes to load and then to take `steps` steps, each until it shows the step.
async function timed(browser, file) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  const began = Date.now();
  await page.goto(url.pathToFileURL(path.resolve(file)).href);
  await page.waitForFunction(() => document.body.dataset.step === "0", null, { timeout: 300000 });
  const loaded = Date.now() - began;
  const stepping = Date.now();
  for (let i = 1; i <= steps; i++) {
    await page.keyboard.press("ArrowRight");
    await page.waitForFunction((n) => document.body.dataset.step === String(n), i, { timeout: 300000 });
    // (Until the browser has drawn it: a step is as slow as its layout.)
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  }
  const stepped = Date.now() - stepping;
  const shown = await page.evaluate(() => document.getElementById("input").textContent.length);
  await page.close();
  if (errors.length) throw new Error(`${file}: ${errors[0]}`);
  return { loaded, stepped, shown };
}

async function main() {
  const browser = await launch();
  let status = 0;
  try {
    const small = await timed(browser, smallPath);
    const big = await timed(browser, bigPath);
    console.log(`small input: loaded in ${small.loaded} ms, ${steps} steps in ${small.stepped} ms, ${small.shown} characters in the input box`);
    console.log(`big input:   loaded in ${big.loaded} ms, ${steps} steps in ${big.stepped} ms, ${big.shown} characters in the input box`);
    const wrong = [];
    if (big.stepped > 3 * small.stepped + 2000) wrong.push(`${steps} steps took ${big.stepped} ms with the big input, ${small.stepped} ms with the small`);
    if (big.loaded > 3 * small.loaded + 3000) wrong.push(`the page loaded in ${big.loaded} ms with the big input, ${small.loaded} ms with the small`);
    if (wrong.length) {
      console.error(`page-speed.js: ${wrong.join("; ")}`);
      status = 1;
    }
  } finally {
    await browser.close();
  }
  return status;
}

main().then((status) => process.exit(status), (error) => {
  console.error(`page-speed.js: ${error.message.split("\n")[0]}`);
  process.exit(1);
});
