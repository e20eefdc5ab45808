// browse.js <page.html> <plan.json> <screenshot.png> [--one-size]: opens a memory walk's page in headless
// Chromium (Debian's, found on the PATH; driven by playwright-core) from the file system, steps
// through it as a student does, and checks what the page shows against what gdb recorded (the
// plan that check_walk.py wrote from the trace):
//   - at 1280x720, 1366x768 and 1920x1080, at every step (each reached with the Right arrow key,
//     all checked inside the page in one call, page-audit.js): the line that runs next and the
//     line just run marked, the bytes marked as changed; that it fits (no sideways scrolling
//     anywhere; the bytes that changed, each pointer and the byte it points at in view, with
//     its arrow); the step told in words; the cells saying they are hexadecimal and the target's
//     byte order named; every member of a record with its offset and every padding named with its
//     size; records in index order; the newest output in view; the map drawn and never narrow;
//     what a reader sees of the memory picture and of the map (sizes to scale, texts inside and
//     clear of each other and of the arrows; the map's sections, breaks, stack pointer and
//     memories labelled);
//   - at the description's chosen steps, reached with the keys, the Next and Previous buttons and
//     the slider: also the values shown, the pointers' arrows, the output so far and where each
//     variable is marked on the map, as check_walk.py derived it from the trace;
//   - the switch of the bytes to decimal and to characters;
//   - every control and scrollable area reached with the Tab key; axe-core, run in the page,
//     finds no serious or critical fault;
//   - with several targets on the page: the switch (the same line on the other target) and each
//     other target beside the first (the first of them at every step, at 1280x720): the same
//     line, the same variable in the same place in both pictures, what differs named in words,
//     and it fits.
// It keeps a screenshot of the description's chosen step at 1280x720, the window a README shows.
// With --one-size, it checks at 1280x720 only (check_rare_traces.py's page: a cut walk and long
// names of memories, not the layout at every size again).
// Without playwright-core or Chromium it says "skipped:" and why (in CI, where everything is
// installed, that is a failure).
// (The functions given to page.evaluate run in the page: the browser's names are theirs.)
/* eslint-env node, browser */
"use strict";
const fs = require("fs");
const path = require("path");
const url = require("url");

const [pagePath, planPath, screenshotPath, ...options] = process.argv.slice(2);
if (!screenshotPath || options.some((o) => o !== "--one-size")) {
  console.error("usage: browse.js <page.html> <plan.json> <screenshot.png> [--one-size]");
  process.exit(2);
}
const { axePath, launch } = require("./chromium.js").browserTools("browse.js", { axe: true });

const plan = JSON.parse(fs.readFileSync(planPath, "utf8"));
const audit = fs.readFileSync(path.join(__dirname, "page-audit.js"), "utf8");
// A laptop's window, a slightly wider one, and a desktop's (--one-size: the laptop's only).
const SIZES = options.includes("--one-size") ? [[1280, 720]] : [[1280, 720], [1366, 768], [1920, 1080]];
const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
  return condition;
}
function report(where, problems) {
  for (const problem of problems) failures.push(`${where}: ${problem}`);
}

// ---- Stepping as a student does ----

async function position(page) {
  return Number(await page.evaluate(() => document.body.dataset.step));
}

// To step `target` with one of the page's three ways: the arrow keys, the buttons, the slider.
async function goTo(page, target, way) {
  let at = await position(page);
  // (Each press or click moves one step, which the page's audit holds every step to with the key
  // inside the page: here the round trips are saved, and the step reached is checked.)
  if (way === "keys") {
    await page.locator("body").focus();
    // From the first step where that is nearer, with the Home key.
    if (target < Math.abs(target - at)) {
      await page.keyboard.press("Home");
      if (!check(await position(page) === 0, `the Home key went to step ${await position(page)}`)) return;
      at = 0;
    }
    const key = at < target ? "ArrowRight" : "ArrowLeft";
    for (let i = 0; i < Math.abs(target - at); i++) await page.keyboard.press(key);
    const now = await position(page);
    check(now === target, `${Math.abs(target - at)} presses of the ${key.slice(5)} arrow key went from step ${at} to ${now}, not ${target}`);
  } else if (way === "buttons") {
    const button = at < target ? "#next" : "#previous";
    for (let i = 0; i < Math.abs(target - at); i++) await page.click(button);
    const now = await position(page);
    check(now === target, `${Math.abs(target - at)} clicks of the ${button.slice(1)} button went from step ${at} to ${now}, not ${target}`);
  } else {
    // The slider, as a mouse drags it: its value changes and it says so ("input").
    await page.locator("#slider").evaluate((slider, value) => {
      slider.value = String(value);
      slider.dispatchEvent(new Event("input", { bubbles: true }));
    }, target);
    check(await position(page) === target, `the slider set to step ${target} shows step ${await position(page)}`);
  }
}

function compareStep(seen, index, where) {
  const [file, line] = plan.lines[index];
  check(seen.step === index, `${where}: the page shows step ${seen.step}, not ${index}`);
  check(seen.slider === index, `${where}: the slider stands at ${seen.slider}`);
  if (line === null) {
    check(seen.marked.length === 0, `${where}: the program has ended, yet line ${seen.marked} is marked`);
  } else {
    check(seen.file === file && seen.marked.length === 1 && seen.marked[0] === line,
      `${where}: the marked line is ${seen.file}:${seen.marked}, gdb stood at ${file}:${line}`);
  }
}

async function openPage(browser, width, height, errors) {
  const page = await browser.newPage({ viewport: { width, height } });
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
  // No network: any request the page makes but for its own file is a fault.
  const own = url.pathToFileURL(path.resolve(pagePath)).href;
  await page.route("**/*", (route) => {
    if (route.request().url().split("?")[0] === own) return route.continue();
    errors.push(`the page asked for ${route.request().url()}`);
    return route.abort();
  });
  await page.goto(own);
  await page.addScriptTag({ content: audit });
  return page;
}

// axe-core in the page: serious and critical faults only (a moderate one, such as a heading
// order, is left to judgement).
async function axe(page, where) {
  await page.addScriptTag({ path: axePath });
  const found = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ["violations"] });
    return result.violations.filter((v) => v.impact === "serious" || v.impact === "critical")
      .map((v) => `${v.id} (${v.impact}): ${v.help}: ${v.nodes.slice(0, 3).map((n) => n.target.join(" ")).join("; ")}`);
  });
  report(`${where}, axe-core`, found);
  return found.length;
}

// The Tab key reaches every control and every scrollable area.
async function tabOrder(page, where) {
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  const reached = new Set();
  for (let i = 0; i < 40; i++) {
    await page.keyboard.press("Tab");
    const id = await page.evaluate(() => {
      const e = document.activeElement;
      if (!e || e === document.body) return "";
      return e.id || (e.name ? `${e.tagName.toLowerCase()}[name=${e.name}]` : e.tagName.toLowerCase());
    });
    if (id) reached.add(id);
  }
  const wanted = await page.evaluate(() => {
    const found = ["previous", "slider", "input[name=bytes]", "summary"];
    if (!document.getElementById("target").disabled) found.push("target");
    if (!document.getElementById("next").disabled) found.push("next");
    if (!document.getElementById("beside").disabled) found.push("beside");
    for (const e of document.querySelectorAll("#source-box, #stack-section, #memory-pane, #map-pane, #output, #input")) {
      const style = getComputedStyle(e);
      if (e.offsetParent !== null && /(auto|scroll)/.test(style.overflowY) && e.scrollHeight > e.clientHeight + 1) found.push(e.id);
    }
    return found;
  });
  for (const id of wanted) check(reached.has(id), `${where}: the Tab key never reaches ${id} (it reached ${[...reached].join(", ")})`);
}

async function main() {
  const browser = await launch();
  const errors = [];
  let targets = 0;
  let axeFaults = 0;
  const started = Date.now();
  try {
    // Every step at the three sizes, checked inside the page.
    for (const [width, height] of SIZES) {
      const page = await openPage(browser, width, height, errors);
      const size = `${width}x${height}`;
      if (width === SIZES[0][0]) {
        targets = await page.locator("#target option").count();
        check(targets >= 1, "the page offers no target");
        check(await page.evaluate(() => document.body.dataset.target) === plan.target,
          `the page opens on ${await page.evaluate(() => document.body.dataset.target)}, not on this build's target ${plan.target}`);
      }
      const result = await page.evaluate((p) => window.auditEveryStep(p, { stepper: "keys" }), plan);
      report(size, result.problems.slice(0, 30));
      check(result.steps === plan.steps, `${size}: the Right arrow key went through ${result.steps} steps, gdb recorded ${plan.steps}`);
      if (width !== SIZES[0][0]) { await page.close(); continue; }

      // The chosen steps, each reached another way, at a laptop's size.
      const ways = ["keys", "buttons", "slider"];
      for (const [n, point] of plan.points.entries()) {
        const way = ways[n % ways.length];
        await goTo(page, point.step, way);
        const where = `"${point.why}" (step ${point.step}, by the ${way})`;
        compareStep(await page.evaluate(() => window.readStep()), point.step, where);
        report(where, await page.evaluate((pt) => window.checkPoint(pt), point));
      }
      // A step back and forth with the buttons, from the last point.
      const here = await position(page);
      if (here > 0) {
        await page.click("#previous");
        compareStep(await page.evaluate(() => window.readStep()), here - 1, "one step back with the Previous button");
        await page.click("#next");
        compareStep(await page.evaluate(() => window.readStep()), here, "and on again with the Next button");
      }
      // The screenshot's step, with the slider: the switch of the bytes, the keyboard, axe-core,
      // and the picture kept.
      await goTo(page, plan.screenshot, "slider");
      compareStep(await page.evaluate(() => window.readStep()), plan.screenshot, "the screenshot's step");
      // (At the first step from there on that draws bytes: an optimised build keeps some
      // variables in registers.)
      const withBytes = await page.evaluate((s) => window.findStepWithBytes(s), plan.screenshot);
      check(withBytes >= 0, "no step draws a byte with its value");
      for (const how of ["decimal", "char", "hex"]) {
        await page.check(`#byte-format input[value="${how}"]`);
        report(`the bytes in ${how} (step ${withBytes})`, await page.evaluate((h) => window.checkByteText(h), how));
      }
      await goTo(page, plan.screenshot, "slider");
      await tabOrder(page, size);
      axeFaults += await axe(page, `${size}, one target`);
      // The screenshot: the page opened afresh at that step, as a README's reader would see it.
      fs.mkdirSync(path.dirname(screenshotPath), { recursive: true });
      const fresh = await browser.newPage({ viewport: { width, height } });
      await fresh.goto(`${url.pathToFileURL(path.resolve(pagePath)).href}?step=${plan.screenshot + 1}`);
      check(Number(await fresh.evaluate(() => document.body.dataset.step)) === plan.screenshot, `the page opened with ?step=${plan.screenshot + 1} does not show that step`);
      await fresh.screenshot({ path: screenshotPath });
      await fresh.close();

      // The other targets: the switch shows the same line there; then each beside this one.
      for (let t = 1; t < targets; t++) {
        const before = await page.evaluate(() => window.readStep());
        const name = await page.locator("#target option").nth(t).textContent();
        await page.selectOption("#target", { index: t });
        const after = await page.evaluate(() => window.readStep());
        check(name.startsWith(after.target), `the switch to ${name} shows ${after.target}`);
        const stopsThere = await page.evaluate(([tt, step]) => window.stopsAtSameLine(0, tt, step), [t, before.step]);
        const switched = await page.evaluate(() => document.body.dataset.switched);
        if (stopsThere) {
          check(switched === "same" && after.file === before.file && JSON.stringify(after.marked) === JSON.stringify(before.marked),
            `on ${name}, the page marks ${after.file}:${after.marked}, not the same line as on ${plan.target} (${before.file}:${before.marked})`);
        } else {
          const note = await page.evaluate(() => (document.getElementById("switch-note") || {}).textContent || "");
          check(switched === "nearest" && note.includes(`never stops at line ${before.marked[0]}`),
            `on ${name}, which never stops at ${before.file}:${before.marked}, the page does not say so (${JSON.stringify(note)})`);
        }
        report(`on ${name}`, await page.evaluate(() => window.auditHere()));
        await page.selectOption("#target", { index: 0 });
        check((await page.evaluate(() => window.readStep())).target === plan.target, `the switch back to ${plan.target} did not go back`);

        // Side by side: the first other target at every step (each build's suite pairs its own
        // target with another), the rest at the screenshot's step.
        await page.selectOption("#beside", { label: name });
        if (t === 1) {
          const beside = await page.evaluate((p) => window.auditEveryStep(p, { stepper: "slider", beside: true }), plan);
          report(`${plan.target} beside ${name}`, beside.problems.slice(0, 30));
          await goTo(page, plan.screenshot, "slider");
          axeFaults += await axe(page, `${size}, ${plan.target} beside ${name}`);
        } else {
          await goTo(page, plan.screenshot, "slider");
          report(`${plan.target} beside ${name}`, await page.evaluate(() => window.auditHere()));
        }
        await page.selectOption("#beside", { index: 0 });
      }
      await page.close();
    }
    for (const error of errors) failures.push(`the page: ${error}`);
  } finally {
    await browser.close();
  }
  if (failures.length) {
    console.error(`${plan.program} on ${plan.target}: ${failures.length} check(s) failed:\n  ${failures.slice(0, 60).join("\n  ")}`);
    process.exit(1);
  }
  console.log(`${plan.program} on ${plan.target}: ${plan.steps} steps at ${SIZES.map((s) => s.join("x")).join(", ")} and ${plan.points.length} chosen steps as gdb recorded them; ` +
    `${targets > 1 ? `${targets - 1} other target(s) switched to and shown beside it (the first at every step)` : "no other target's walk to show beside it (another build's walks add one)"}; ` +
    `axe-core: ${axeFaults} serious or critical; ${((Date.now() - started) / 1000).toFixed(1)} s; screenshot ${screenshotPath}`);
}

main().catch((error) => {
  console.error(`browse.js: ${error.message.split("\n")[0]}`);
  process.exit(1);
});
