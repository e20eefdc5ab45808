// watch-page.js <page.html or its http:// address> <screenshots folder>: the browser's half of
// check_watch.py. It opens a page that ./course watch made, in Debian's Chromium (driven by
// playwright-core) at 1280x720, from the file system or a server, and does what check_watch.py asks on its standard input, one command a
// line, answering each with one line of JSON on its standard output:
//   stand <text>          step with the Right arrow key to the line that holds <text>
//                         -> {"line": <its number>}
//   follows <text>        wait until the page, reloading itself, shows a source that holds
//                         <text>; -> {"seconds", "line" (the line marked now), "status" (the
//                         watch's line on the page), "output" (the whole output, at the last step)}
//   status <kind> <text>  wait until the watch's line on the page is of that kind ("broken",
//                         "ended", "" for following) and holds <text>; -> {"seconds", "status"}
//   shot <name>           a screenshot, <screenshots folder>/<name>.png -> {}
//   quit                  -> {"errors": [...]}: what the page said in its console
// A command that waits gives up after a minute with {"error": ...}. Without playwright-core or
// Chromium it says "skipped:" and why (in CI, where everything is installed, that is a failure).
/* eslint-env node, browser */
"use strict";
const path = require("path");
const readline = require("readline");
const url = require("url");

const [pagePath, shots] = process.argv.slice(2);
if (!shots) {
  console.error("usage: watch-page.js <page.html or its http:// address> <screenshots folder>");
  process.exit(2);
}
const { launch } = require("./chromium.js").browserTools("watch-page.js");

const LIMIT = 60000;
const errors = [];
let missing = 0;

// What the page shows now, read inside it. (A reload may be under way: then nothing, and the
// caller asks again.)
async function seen(page) {
  try {
    return await page.evaluate(() => {
      const current = document.querySelector("#source li.current");
      const status = document.getElementById("watch-status");
      return {
        source: document.getElementById("source").textContent,
        line: current ? Number(current.dataset.line) : null,
        currentText: current ? current.textContent : "",
        status: status ? status.textContent : null,
        kind: status ? status.className : null,
      };
    });
  } catch {
    return null;
  }
}

async function waitFor(page, condition) {
  const start = Date.now();
  while (Date.now() - start < LIMIT) {
    const now = await seen(page);
    if (now && condition(now)) return { now, seconds: (Date.now() - start) / 1000 };
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return { now: await seen(page), seconds: null };
}

async function main() {
  const browser = await launch();
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() !== "error") return;
    // Once the watch has ended, its file is gone: the page's last look for it fails, as it must,
    // once (quit holds the page to that).
    const from = message.location().url || "";
    if (/\.watch\.js/.test(from)) missing += 1;
    // (A browser asks a server for the site's icon, which a plain file server has not.)
    else if (!/\/favicon\.ico$/.test(from)) errors.push(`${message.text()} (${from})`);
  });
  await page.goto(/^https?:/.test(pagePath) ? pagePath : url.pathToFileURL(path.resolve(pagePath)).href);
  const answer = (value) => process.stdout.write(`${JSON.stringify(value)}\n`);
  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    const [command, ...rest] = line.split(" ");
    const text = rest.join(" ");
    if (command === "stand") {
      await page.locator("body").focus();
      let now = await seen(page);
      for (let i = 0; i < 400 && now && !now.currentText.includes(text); i++) {
        await page.keyboard.press("ArrowRight");
        now = await seen(page);
      }
      answer(now && now.currentText.includes(text) ? { line: now.line } : { error: `no step stands at "${text}"` });
    } else if (command === "follows") {
      const { now, seconds } = await waitFor(page, (n) => n.source.includes(text) && n.kind !== null);
      if (seconds === null) {
        answer({ error: `after a minute the page shows no "${text}" (its watch line: ${now && now.status})` });
        continue;
      }
      // (The output as it stands at the last step: the whole of it.)
      const line = now.line;
      await page.locator("body").focus();
      await page.keyboard.press("End");
      const output = await page.evaluate(() => document.getElementById("output").textContent);
      answer({ seconds, line, status: now.status, output });
    } else if (command === "status") {
      const [kind, ...words] = rest;
      const wanted = kind === "-" ? "" : kind;
      const { now, seconds } = await waitFor(page, (n) => n.kind === wanted && n.status.includes(words.join(" ")));
      answer(seconds === null ? { error: `after a minute the watch's line on the page is "${now && now.status}" (${now && now.kind})` }
        : { seconds, status: now.status });
    } else if (command === "shot") {
      await page.screenshot({ path: path.join(shots, `${text}.png`) });
      answer({});
    } else if (command === "quit") {
      const now = await seen(page);
      if (missing > 1 || (missing === 1 && !(now && now.kind === "ended"))) {
        errors.push(`the page looked for its watch's file ${missing} time(s) after it was gone, and says "${now && now.status}"`);
      }
      answer({ errors });
      lines.close();
      break;
    } else {
      answer({ error: `no command "${command}"` });
    }
  }
  await browser.close();
  process.exit(0);
}

main().catch((error) => {
  console.error(`watch-page.js: ${error.message.split("\n")[0]}`);
  process.exit(1);
});
