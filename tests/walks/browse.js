// browse.js <page.html> <plan.json> <screenshot.png>: opens a memory walk's page in headless
// Chromium (Debian's, found on the PATH; driven by playwright-core) from the file system, steps
// through it as a student does, and checks what the page shows against what gdb recorded (the
// plan that check_walk.py wrote from the trace):
//   - every step, reached with the Right arrow key: the marked line and the bytes marked as
//     changed;
//   - the description's chosen steps, reached with the keys, the Next and Previous buttons and
//     the slider: also the values shown, the pointers' arrows and the output so far;
//   - at those steps, what a reader sees of the memory picture: each byte and each part as wide
//     as its bytes (within a pixel; a part too big for that drawn with a break and its size
//     written), every text inside the picture, no two texts overlapping, no arrow through a text
//     and no two arrows crossing or running along one another;
//   - at those steps, what a reader sees of the map of the address space: every section of the
//     image labelled in its block, the stack pointer and every break labelled with its size,
//     each block of a stretch as high as its bytes at the stretch's one scale (within a pixel; a
//     block too small or too big for that drawn at a minimum height or with a break, its size
//     written), every text inside the map and clear of the others and of the markers, on a board
//     each of its memories named; and each variable's marker (and each pointer's target's) in
//     the section or frame that holds its address, as check_walk.py derived it from the trace;
//   - with several targets on the page, the switch: the same line on the other target.
// It keeps a screenshot of the description's chosen step. Without playwright-core or Chromium
// it says "skipped:" and why (in CI, where everything is installed, that is a failure).
"use strict";
const fs = require("fs");
const path = require("path");
const url = require("url");

function skip(reason) {
  if (process.env.CI === "true") {
    console.error(`browse.js: ${reason} (CI must run every test)`);
    process.exit(1);
  }
  console.log(`skipped: ${reason}`);
  process.exit(0);
}

function findOnPath(names) {
  for (const folder of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

const [pagePath, planPath, screenshotPath] = process.argv.slice(2);
if (!screenshotPath) {
  console.error("usage: browse.js <page.html> <plan.json> <screenshot.png>");
  process.exit(2);
}
let chromium;
try {
  ({ chromium } = require("playwright-core"));
} catch {
  skip("playwright-core is not installed (./course test installs it into build/node: see tests/walks/CMakeLists.txt)");
}
const browserPath = process.env.COURSE_CHROMIUM || findOnPath(["chromium", "chromium-browser"]);
if (!browserPath) skip("chromium is missing (the Debian package chromium): no page was opened");

const plan = JSON.parse(fs.readFileSync(planPath, "utf8"));
const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
  return condition;
}

// ---- What the page shows, read in the page ----

// The step, the marked line and the bytes marked as changed.
function readStep() {
  const marked = [...document.querySelectorAll("#source li.current")].map((li) => Number(li.dataset.line));
  const changed = [];
  const hidden = [];
  for (const rect of document.querySelectorAll("#memory-picture rect.byte.changed")) {
    changed.push(`${rect.closest("g.row").dataset.var}@${rect.dataset.offset}`);
  }
  for (const rect of document.querySelectorAll("#memory-picture rect.break-area.changed")) {
    hidden.push(rect.closest("g.row").dataset.var);
  }
  const drawn = [];
  for (const rect of document.querySelectorAll("#memory-picture rect.byte")) {
    drawn.push(`${rect.closest("g.row").dataset.var}@${rect.dataset.offset}`);
  }
  return {
    step: Number(document.body.dataset.step),
    target: document.body.dataset.target,
    file: document.getElementById("file-name").textContent,
    marked, changed, hidden, drawn,
    slider: Number(document.getElementById("slider").value),
  };
}

function readValues(names) {
  const values = {};
  for (const name of names) {
    const row = document.querySelector(`#values tr[data-name="${CSS.escape(name)}"]`);
    values[name] = row ? row.querySelector("td.value").textContent : null;
  }
  const arrows = [...document.querySelectorAll("#memory-picture g.pointer")].map((g) => g.dataset.from);
  // Each byte drawn, with the hex text written in it.
  const bytes = [];
  for (const rect of document.querySelectorAll("#memory-picture rect.byte")) {
    const text = rect.nextElementSibling && rect.nextElementSibling.classList.contains("hex") ? rect.nextElementSibling.textContent : null;
    bytes.push([rect.closest("g.row").dataset.var, Number(rect.dataset.offset), text]);
  }
  return { values, arrows, bytes, output: document.getElementById("output").textContent };
}

// What a reader sees of the picture: sizes, texts inside it, no overlaps.
function readGeometry() {
  const problems = [];
  const svg = document.getElementById("memory-picture");
  const frame = svg.getBoundingClientRect();
  const bytes = [...svg.querySelectorAll("rect.byte")];
  const unit = bytes.length ? bytes[0].getBoundingClientRect().width : 0;
  for (const rect of bytes) {
    const width = rect.getBoundingClientRect().width;
    if (Math.abs(width - unit) > 0.5) problems.push(`a byte is ${width}px wide, another ${unit}px`);
  }
  for (const rect of svg.querySelectorAll("rect.part-box")) {
    const size = Number(rect.dataset.bytes);
    const width = rect.getBoundingClientRect().width;
    const part = rect.closest("g.part");
    if (rect.dataset.broken === "no") {
      if (unit && Math.abs(width - size * unit) > 1) {
        problems.push(`${part.closest("g.row").dataset.row} ${part.dataset.path}: ${width}px wide for ${size} bytes (a byte is ${unit}px)`);
      }
    } else {
      const written = [...part.querySelectorAll("text")].some((t) => t.textContent.includes(`${size} bytes`));
      if (!part.querySelector("path.break") && !rect.classList.contains("code")) {
        problems.push(`${part.dataset.path}: too big to draw to scale, yet drawn without a break`);
      }
      if (!written) problems.push(`${part.dataset.path}: drawn with a break, but its size (${size} bytes) is not written`);
    }
  }
  const boxes = [];
  for (const text of svg.querySelectorAll("text")) {
    if (!text.textContent.trim()) continue;
    const r = text.getBoundingClientRect();
    boxes.push({ what: `text "${text.textContent}"`, left: r.left, right: r.right, top: r.top, bottom: r.bottom });
    if (r.left < frame.left - 0.5 || r.right > frame.right + 0.5 || r.top < frame.top - 0.5 || r.bottom > frame.bottom + 0.5) {
      problems.push(`text "${text.textContent}" lies outside the picture`);
    }
  }
  for (const head of svg.querySelectorAll("path.arrowhead")) {
    const r = head.getBoundingClientRect();
    boxes.push({ what: `the arrowhead of ${head.parentNode.dataset.from}`, left: r.left, right: r.right, top: r.top, bottom: r.bottom });
  }
  const overlap = (a, b, slack) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > slack
    && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > slack;
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      if (overlap(boxes[i], boxes[j], 0.5)) problems.push(`${boxes[i].what} overlaps ${boxes[j].what}`);
    }
  }
  // Each arrow as its straight pieces, in the page's pixels.
  const matrix = svg.getScreenCTM();
  const arrows = [...svg.querySelectorAll("path.arrow")].map((p) => {
    const numbers = p.getAttribute("d").match(/[MVH]|-?[\d.]+/g);
    const points = [];
    let x = 0;
    let y = 0;
    for (let i = 0; i < numbers.length; i++) {
      const command = numbers[i];
      if (command === "M") { x = Number(numbers[++i]); y = Number(numbers[++i]); }
      else if (command === "V") y = Number(numbers[++i]);
      else if (command === "H") x = Number(numbers[++i]);
      points.push({ x: matrix.a * x + matrix.e, y: matrix.d * y + matrix.f });
    }
    const pieces = [];
    for (let i = 1; i < points.length; i++) {
      const a = points[i - 1];
      const b = points[i];
      pieces.push({ left: Math.min(a.x, b.x), right: Math.max(a.x, b.x), top: Math.min(a.y, b.y), bottom: Math.max(a.y, b.y) });
    }
    return { from: p.parentNode.dataset.from, pieces };
  });
  for (const arrow of arrows) {
    for (const piece of arrow.pieces) {
      for (const box of boxes) {
        if (box.what === `the arrowhead of ${arrow.from}`) continue;
        const thick = { left: piece.left - 0.75, right: piece.right + 0.75, top: piece.top - 0.75, bottom: piece.bottom + 0.75 };
        if (overlap(thick, box, 0)) problems.push(`the arrow of ${arrow.from} runs through ${box.what}`);
      }
    }
  }
  for (let i = 0; i < arrows.length; i++) {
    for (let j = i + 1; j < arrows.length; j++) {
      for (const a of arrows[i].pieces) {
        for (const b of arrows[j].pieces) {
          const touch = Math.min(a.right, b.right) - Math.max(a.left, b.left) >= -0.5
            && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) >= -0.5;
          if (touch) problems.push(`the arrows of ${arrows[i].from} and ${arrows[j].from} cross or run along one another`);
        }
      }
    }
  }
  return [...new Set(problems)];
}

// What a reader sees of the map of the address space, held to the trace on the page itself
// (the sections, the stack pointer, the memories) and to the rules of a map drawn to scale.
function readMap() {
  const problems = [];
  const svg = document.getElementById("map-picture");
  const data = JSON.parse(document.getElementById("walk-data").textContent);
  const shownTrace = data.traces.find((t) => t.target.name === document.body.dataset.target);
  const current = shownTrace.steps[Number(document.body.dataset.step)];
  if (!current.stack.length) return { problems: svg ? ["the program has ended, yet a map is drawn"] : [], places: {} };
  if (!svg) return { problems: ["no map of the address space is drawn"], places: {} };
  const frame = svg.getBoundingClientRect();
  const box = (node) => node.getBoundingClientRect();
  const within = (inner, outer, slack) => inner.left >= outer.left - slack && inner.right <= outer.right + slack
    && inner.top >= outer.top - slack && inner.bottom <= outer.bottom + slack;
  // A size as written on the map, in bytes, and whether it says `bytes` to the rounding shown:
  // one decimal is within half a tenth of the unit, exactly half for a size that lies between two
  // tenths (1792 bytes, 1.75 KiB, written 1.8), which the product of two floating-point numbers
  // may miss by a hair: hence the millionth of a unit beside it.
  const units = { B: 1, KiB: 1024, MiB: 1024 ** 2, GiB: 1024 ** 3, TiB: 1024 ** 4, PiB: 1024 ** 5 };
  const says = (text, bytes) => {
    for (const [, number, unit] of text.matchAll(/([\d.]+) (B|KiB|MiB|GiB|TiB|PiB)\b/g)) {
      const value = Number(number) * units[unit];
      if (Math.abs(value - bytes) <= (unit === "B" ? 0 : (0.05 + 1e-6) * units[unit])) return true;
    }
    return false;
  };
  const textOf = (node) => [...node.querySelectorAll("text")].map((t) => t.textContent).join(" | ");

  // Every section labelled, in its own block or in the block of the loader's tables it is one of.
  const blocks = [...svg.querySelectorAll("g.region")];
  for (const section of shownTrace["address map"].sections) {
    const block = blocks.find((b) => b.dataset.sections.split(" ").includes(section.name));
    if (!block) { problems.push(`the section ${section.name} is not on the map`); continue; }
    const text = textOf(block);
    const names = block.dataset.sections.split(" ");
    const named = names.length === 1 ? text.includes(section.name)
      : text.includes(names[0]) && text.includes(names[names.length - 1]) && text.includes(`${names.length} sections`);
    if (!named) problems.push(`the section ${section.name} is not labelled in its block (${JSON.stringify(text)})`);
  }
  // Each block: its texts inside it, its size written, and to scale within its stretch.
  for (const block of blocks) {
    const rect = box(block.querySelector("rect.region-box"));
    const bytes = Number(block.dataset.bytes);
    for (const text of block.querySelectorAll("text")) {
      if (!within(box(text), rect, 0.5)) problems.push(`the text "${text.textContent}" of ${block.dataset.region} lies outside its block`);
    }
    if (!says(textOf(block), bytes)) problems.push(`${block.dataset.region}: its size (${bytes} bytes) is not written in it (${JSON.stringify(textOf(block))})`);
    if (block.dataset.drawn === "broken" && !block.querySelector("path.break")) problems.push(`${block.dataset.region}: drawn with a break, but no break is drawn`);
  }
  for (const stretch of svg.querySelectorAll("g.stretch")) {
    const drawn = [...stretch.querySelectorAll("g.region")].map((b) => ({
      key: b.dataset.region, bytes: Number(b.dataset.bytes), how: b.dataset.drawn, height: box(b.querySelector("rect.region-box")).height,
    }));
    const toScale = drawn.filter((b) => b.how === "scale" && b.bytes > 0);
    if (!toScale.length) continue;
    const biggest = toScale.reduce((a, b) => (a.bytes > b.bytes ? a : b));
    const perByte = biggest.height / biggest.bytes;
    for (const b of toScale) {
      if (Math.abs(b.height - b.bytes * perByte) > 1) problems.push(`${b.key}: ${b.height.toFixed(1)}px high for ${b.bytes} bytes, where ${biggest.key} is ${biggest.height.toFixed(1)}px for ${biggest.bytes}`);
    }
    for (const b of drawn.filter((d) => d.how === "min")) {
      if (b.bytes * perByte > b.height + 0.5) problems.push(`${b.key}: drawn at the minimum height, yet to scale it would be higher`);
    }
    for (const b of drawn.filter((d) => d.how === "broken")) {
      if (b.bytes * perByte < b.height) problems.push(`${b.key}: drawn with a break, yet to scale it would be lower`);
    }
  }
  // Every break between two stretches labelled with its size.
  for (const gap of svg.querySelectorAll("g.gap")) {
    if (!says(textOf(gap), Number(gap.dataset.bytes))) problems.push(`the break above ${gap.dataset.start} does not say its size (${gap.dataset.bytes} bytes): ${JSON.stringify(textOf(gap))}`);
    if (!gap.querySelector("path.break")) problems.push(`the break above ${gap.dataset.start} draws no zigzag`);
  }
  // The stack pointer, marked and labelled with its address.
  const sp = BigInt(current["stack pointer"]);
  const spMarker = svg.querySelector("g.marker.sp");
  if (!spMarker || !textOf(spMarker).includes("stack pointer") || !textOf(spMarker).includes(`0x${sp.toString(16)}`)) {
    problems.push(`the stack pointer (0x${sp.toString(16)}) is not labelled on the map`);
  }
  // A board's memories, each named with its size.
  for (const memory of shownTrace["address map"].memories) {
    const g = svg.querySelector(`g.memory[data-memory="${CSS.escape(memory.name)}"]`);
    if (!g || !textOf(g).includes(memory.name) || !says(textOf(g), memory.size)) problems.push(`the memory ${memory.name} is not drawn with its name and size`);
  }
  // The section .stack of a board's linker script, which a reader would take for the stack.
  const stackSection = shownTrace["address map"].sections.find((sec) => sec.name === ".stack");
  if (stackSection) {
    const start = BigInt(stackSection.address);
    const top = shownTrace["address map"]["stack top"].address;
    const note = document.querySelector('#map-notes [data-note="stack-section"]');
    if (!(sp >= start && sp < start + BigInt(stackSection.size)) && !(note && note.textContent.includes(top) && note.textContent.includes(String(stackSection.size)))) {
      problems.push(`the map does not explain that .stack (${stackSection.size} bytes) only reserves room and that the stack starts at ${top}`);
    }
  }
  // Texts inside the map, clear of each other and of the markers' bars.
  const boxes = [];
  for (const text of svg.querySelectorAll("text")) {
    if (!text.textContent.trim()) continue;
    const r = box(text);
    boxes.push({ what: `text "${text.textContent}"`, r });
    if (!within(r, frame, 0.5)) problems.push(`text "${text.textContent}" lies outside the map`);
  }
  for (const bar of svg.querySelectorAll("rect.marker-bar")) boxes.push({ what: `the marker of ${bar.parentNode.dataset.var}`, r: box(bar), bar: true });
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      const a = boxes[i].r;
      const b = boxes[j].r;
      if (boxes[i].bar && boxes[j].bar) continue; // two variables side by side may share a row
      if (Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5) {
        problems.push(`${boxes[i].what} overlaps ${boxes[j].what} on the map`);
      }
    }
  }
  // Where each marker is: the block its bar lies in.
  const places = {};
  for (const marker of svg.querySelectorAll("g.marker")) {
    const r = box(marker.querySelector("rect.marker-bar"));
    const middle = (r.top + r.bottom) / 2;
    const holder = blocks.find((b) => {
      const br = box(b.querySelector("rect.region-box"));
      return middle >= br.top - 0.5 && middle <= br.bottom + 0.5;
    });
    places[marker.dataset.var] = holder ? { region: holder.dataset.region, sections: holder.dataset.sections.split(" ") } : null;
    if (!marker.querySelector("text") || !marker.querySelector("text").textContent.trim()) problems.push(`the marker of ${marker.dataset.var} has no label`);
  }
  return { problems: [...new Set(problems)], places };
}

// ---- Stepping as a student does ----

async function position(page) {
  return Number(await page.evaluate(() => document.body.dataset.step));
}

// To step `target` with one of the page's three ways: the arrow keys, the buttons, the slider.
async function goTo(page, target, way) {
  let at = await position(page);
  if (way === "keys") {
    await page.locator("body").focus();
    while (at !== target) {
      await page.keyboard.press(at < target ? "ArrowRight" : "ArrowLeft");
      const now = await position(page);
      if (!check(now === at + (at < target ? 1 : -1), `the ${at < target ? "Right" : "Left"} arrow key moved from step ${at} to ${now}`)) return;
      at = now;
    }
  } else if (way === "buttons") {
    while (at !== target) {
      await page.click(at < target ? "#next" : "#previous");
      const now = await position(page);
      if (!check(now === at + (at < target ? 1 : -1), `the ${at < target ? "Next" : "Previous"} button moved from step ${at} to ${now}`)) return;
      at = now;
    }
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
  const drawn = new Set(seen.drawn);
  const expected = plan.changed[index].filter((b) => drawn.has(b)).sort();
  const shown = [...seen.changed].sort();
  check(JSON.stringify(shown) === JSON.stringify(expected),
    `${where}: the bytes marked as changed are [${shown}], gdb recorded [${expected}]`);
  const hiddenExpected = [...new Set(plan.changed[index].filter((b) => !drawn.has(b)).map((b) => b.split("@")[0]))].sort();
  check(JSON.stringify([...new Set(seen.hidden)].sort()) === JSON.stringify(hiddenExpected),
    `${where}: the breaks marked as changed are [${seen.hidden}], gdb recorded changes hidden in [${hiddenExpected}]`);
}

async function main() {
  const root = typeof process.getuid === "function" && process.getuid() === 0;
  const browser = await chromium.launch({
    executablePath: browserPath,
    headless: true,
    // Chromium will not start as root inside its sandbox; for everyone else it keeps it.
    chromiumSandbox: !root,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
    // No network: any request the page makes but for its own file is a fault.
    await page.route("**/*", (route) => {
      if (route.request().url() === url.pathToFileURL(path.resolve(pagePath)).href) return route.continue();
      errors.push(`the page asked for ${route.request().url()}`);
      return route.abort();
    });
    await page.goto(url.pathToFileURL(path.resolve(pagePath)).href);
    const targets = await page.locator("#targets input").count();
    check(targets >= 1, "the page offers no target");
    check(await page.evaluate(() => document.body.dataset.target) === plan.target,
      `the page opens on ${await page.evaluate(() => document.body.dataset.target)}, not on this build's target ${plan.target}`);

    // Every step, with the Right arrow key.
    await page.locator("body").focus();
    compareStep(await page.evaluate(readStep), 0, "at the start");
    for (let i = 1; i < plan.steps; i++) {
      await page.keyboard.press("ArrowRight");
      compareStep(await page.evaluate(readStep), i, `step ${i} (Right arrow key)`);
      if (failures.length > 20) break;
    }
    await page.keyboard.press("ArrowRight");
    check(await position(page) === plan.steps - 1, "the Right arrow key went past the last step");
    check(await page.locator("#next").isDisabled(), "the Next button is not disabled at the last step");

    // The chosen steps, each reached another way.
    const ways = ["keys", "buttons", "slider"];
    for (const [n, point] of plan.points.entries()) {
      const way = ways[n % ways.length];
      await goTo(page, point.step, way);
      const where = `"${point.why}" (step ${point.step}, by the ${way})`;
      compareStep(await page.evaluate(readStep), point.step, where);
      const shown = await page.evaluate(readValues, Object.keys(point.values));
      for (const [name, value] of Object.entries(point.values)) {
        check(shown.values[name] === value, `${where}: ${name} shows ${JSON.stringify(shown.values[name])}, gdb recorded ${JSON.stringify(value)}`);
      }
      for (const [variable, offset, text] of shown.bytes) {
        const hex = point.bytes[variable];
        const expected = hex === undefined ? undefined : hex.substr(2 * offset, 2);
        check(text === expected, `${where}: byte ${offset} of ${variable} shows ${text}, gdb read ${expected}`);
      }
      for (const from of point.arrows) {
        check(shown.arrows.includes(from), `${where}: no arrow from the pointer ${from}`);
      }
      check(shown.output === point.output, `${where}: the output shown is ${JSON.stringify(shown.output)}, the program had written ${JSON.stringify(point.output)}`);
      for (const problem of await page.evaluate(readGeometry)) failures.push(`${where}: ${problem}`);
      const map = await page.evaluate(readMap);
      for (const problem of map.problems) failures.push(`${where}: ${problem}`);
      for (const [key, region] of Object.entries(point.places)) {
        const seen = map.places[key];
        const there = seen && (region.startsWith("section:") ? seen.sections.includes(region.slice(8)) : seen.region === region);
        check(there, `${where}: on the map, ${key} is marked in ${seen ? seen.region : "no block"}, gdb's address lies in ${region}`);
      }
    }
    // A step back and forth with the buttons, from the last point.
    const here = await position(page);
    if (here > 0) {
      await page.click("#previous");
      compareStep(await page.evaluate(readStep), here - 1, "one step back with the Previous button");
      await page.click("#next");
      compareStep(await page.evaluate(readStep), here, "and on again with the Next button");
    }

    // The screenshot's step, with the slider: checked like the others, then kept.
    await goTo(page, plan.screenshot, "slider");
    compareStep(await page.evaluate(readStep), plan.screenshot, "the screenshot's step");
    for (const problem of await page.evaluate(readGeometry)) failures.push(`the screenshot's step: ${problem}`);
    for (const problem of (await page.evaluate(readMap)).problems) failures.push(`the screenshot's step: ${problem}`);
    fs.mkdirSync(path.dirname(screenshotPath), { recursive: true });
    await page.screenshot({ path: screenshotPath, fullPage: true });

    // The other targets: the same line there, drawn as well.
    for (let t = 1; t < targets; t++) {
      const before = await page.evaluate(readStep);
      await page.locator("#targets input").nth(t).check();
      const after = await page.evaluate(readStep);
      const name = await page.locator("#targets input").nth(t).getAttribute("value");
      check(after.target === name, `the switch to ${name} shows ${after.target}`);
      // Does the other target stop at this line as often? (A build optimised for size may not.)
      const stopsThere = await page.evaluate(([t, step]) => {
        const traces = JSON.parse(document.getElementById("walk-data").textContent).traces;
        const here = traces[0].steps[step];
        const count = traces[0].steps.slice(0, step + 1).filter((s) => s.file === here.file && s.line === here.line).length;
        return here.line === null || traces[t].steps.filter((s) => s.file === here.file && s.line === here.line).length >= count;
      }, [t, before.step]);
      const switched = await page.evaluate(() => document.body.dataset.switched);
      if (stopsThere) {
        check(switched === "same" && after.file === before.file && JSON.stringify(after.marked) === JSON.stringify(before.marked),
          `on ${name}, the page marks ${after.file}:${after.marked}, not the same line as on ${plan.target} (${before.file}:${before.marked})`);
      } else {
        const note = await page.evaluate(() => (document.getElementById("switch-note") || {}).textContent || "");
        check(switched === "nearest" && note.includes(`never stops at line ${before.marked[0]}`),
          `on ${name}, which never stops at ${before.file}:${before.marked}, the page does not say so (${JSON.stringify(note)})`);
      }
      for (const problem of await page.evaluate(readGeometry)) failures.push(`on ${name}: ${problem}`);
      for (const problem of (await page.evaluate(readMap)).problems) failures.push(`on ${name}: ${problem}`);
      await page.locator("#targets input").nth(0).check();
      check((await page.evaluate(readStep)).target === plan.target, `the switch back to ${plan.target} did not go back`);
    }
    for (const error of errors) failures.push(`the page: ${error}`);
  } finally {
    await browser.close();
  }
  if (failures.length) {
    console.error(`${plan.program} on ${plan.target}: ${failures.length} check(s) failed:\n  ${failures.slice(0, 40).join("\n  ")}`);
    process.exit(1);
  }
  console.log(`${plan.program} on ${plan.target}: ${plan.steps} steps and ${plan.points.length} chosen steps as gdb recorded them; screenshot ${screenshotPath}`);
}

main().catch((error) => {
  console.error(`browse.js: ${error.message.split("\n")[0]}`);
  process.exit(1);
});
