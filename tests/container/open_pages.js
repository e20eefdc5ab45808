// open_pages.js <address of a walks folder> <the same folder's files> <folder for screenshots>:
// opens every page of a walks folder (the index and each lesson's page) in headless Chromium at
// 1280x720 twice, from the address that a dev container serves it at (http://) and from the file
// (file://), and checks that the page works the same both ways: no error in either, the same
// text, and the same text again after three steps with the Right arrow key (a walk page) and
// after following the index's first link. A screenshot of each page as served is kept
// (<name>.png) to look at. Playwright-core comes from build/node (NODE_PATH), Chromium from the PATH.
/* eslint-env node, browser */
"use strict";
const fs = require("fs");
const path = require("path");
const url = require("url");

const [address, folder, shots] = process.argv.slice(2);
if (!shots) {
  console.error("usage: open_pages.js <http address of a walks folder> <its folder> <screenshot folder>");
  process.exit(2);
}
let chromium;
try {
  ({ chromium } = require(path.join(__dirname, "../../build/node/node_modules/playwright-core")));
} catch {
  console.error("open_pages.js: playwright-core is not in build/node (./course test-container installs it)");
  process.exit(1);
}
const browserPath = process.env.COURSE_CHROMIUM || ["/usr/bin/chromium", "/usr/bin/chromium-browser"]
  .find((candidate) => fs.existsSync(candidate));
if (!browserPath) {
  console.error("open_pages.js: chromium is missing (the Debian package chromium)");
  process.exit(1);
}

const failures = [];

// What a student sees of the page: its text, after the steps taken.
async function seen(browser, where, name, errors, shot) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  page.on("pageerror", (error) => errors.push(`${where}: ${error}`));
  page.on("console", (message) => {
    // (Served, the browser asks for the site's icon too, which the pages do not have: that one
    // missing file is no fault of the page.)
    if (message.type() === "error" && !/\/favicon\.ico$/.test(message.location().url || "")) {
      errors.push(`${where}: ${message.text()} (${message.location().url})`);
    }
  });
  const answer = await page.goto(where);
  if (answer && !answer.ok()) errors.push(`${where}: status ${answer.status()}`);
  const texts = [await page.evaluate(() => document.body.innerText)];
  if (shot) await page.screenshot({ path: shot });
  if (name === "index.html") {
    const link = page.locator("a").first();
    if (await link.count()) {
      await link.click();
      await page.waitForLoadState("load");
      texts.push(await page.evaluate(() => document.body.innerText));
    } else {
      errors.push(`${where}: the index links no page`);
    }
  } else {
    await page.locator("body").focus();
    for (let i = 0; i < 3; i++) await page.keyboard.press("ArrowRight");
    texts.push(await page.evaluate(() => document.body.innerText));
  }
  return { page, texts };
}

(async () => {
  const browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox"] });
  try {
    fs.mkdirSync(shots, { recursive: true });
    const names = fs.readdirSync(folder).filter((name) => name.endsWith(".html")).sort();
    if (!names.includes("index.html")) failures.push(`${folder} has no index.html`);
    for (const name of names) {
      const errors = [];
      const shot = path.join(shots, name.replace(/\.html$/, ".png"));
      const served = await seen(browser, new URL(name, address).href, name, errors, shot);
      const local = await seen(browser, url.pathToFileURL(path.join(folder, name)).href, name, errors);
      failures.push(...errors);
      served.texts.forEach((text, i) => {
        if (text !== local.texts[i]) {
          failures.push(`${name}: served, the page shows other text than its file${i ? " after the steps" : ""}`);
        }
      });
      await served.page.close();
      await local.page.close();
    }
    console.log(`open_pages.js: ${names.length} pages, the same over http:// as from the file`);
  } finally {
    await browser.close();
  }
  if (failures.length) {
    for (const failure of failures) console.error(`open_pages.js: ${failure}`);
    process.exit(1);
  }
})().catch((error) => {
  console.error(`open_pages.js: ${error.message}`);
  process.exit(1);
});
