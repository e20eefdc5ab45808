// page-audit.js: what browse.js checks inside a memory walk's page, put into the page (as a
// script of its own) so that one call checks every step there, at each window size, instead of
// one round trip a step. It reads what the page shows (the DOM) and holds it to the recorded
// data on the page (the "walk-data" script) and to the plan that check_walk.py derived from the
// trace; it never calls the page's own functions, only presses its keys and moves its slider.
// All of it inside one function: the page's own names (walkData, leavesOf) stay its own.
/* eslint-env browser */
(() => {
"use strict";

// ---- What the page shows ----

function walkData() {
  if (!window.auditData) {
    window.auditData = JSON.parse(document.getElementById("walk-data").textContent);
    // (The input, the same for every trace on the page, is there once.)
    for (const t of window.auditData.traces) if (!("input text" in t)) t["input text"] = window.auditData["input text"];
  }
  return window.auditData;
}

function shownTrace() {
  return walkData().traces.find((t) => t.target.name === document.body.dataset.target);
}

function besideTrace() {
  return walkData().traces.find((t) => t.target.name === document.body.dataset.beside) || null;
}

// The step, the marked lines and the bytes marked as changed in the first picture.
function readStep() {
  const marked = [...document.querySelectorAll("#source li.current")].map((li) => Number(li.dataset.line));
  const ran = [...document.querySelectorAll("#source li.ran")].map((li) => Number(li.dataset.line));
  return {
    step: Number(document.body.dataset.step),
    target: document.body.dataset.target,
    file: document.getElementById("file-name").textContent,
    marked, ran,
    slider: Number(document.getElementById("slider").value),
  };
}

// The bytes of a picture: drawn, marked as changed, and the rows whose left-out lines hold a change.
function readBytes(svg) {
  const changed = [];
  const hidden = [];
  const drawn = [];
  for (const rect of svg.querySelectorAll("rect.byte")) {
    const key = `${rect.closest("g.row").dataset.var}@${rect.dataset.offset}`;
    drawn.push(key);
    if (rect.classList.contains("changed")) changed.push(key);
  }
  for (const rect of svg.querySelectorAll("rect.break-area.changed")) hidden.push(rect.closest("g.row").dataset.var);
  return { changed, hidden, drawn };
}

// The bytes that changed at a step, as check_walk.py writes them: <frame id or global>:<name>@<offset>.
function changedAt(step) {
  const found = [];
  for (const frame of step.stack) for (const v of frame.variables) for (const o of v.changed) found.push(`${frame.id}:${v.name}@${o}`);
  for (const v of step.globals) for (const o of v.changed) found.push(`global:${v.name}@${o}`);
  return found.sort();
}

// A layout's leaves, as the recorder lists them.
function leavesOf(t, layoutName) {
  return t.layouts[layoutName].leaves;
}

function inside(r, area, slack) {
  return r.top >= area.top - slack && r.bottom <= area.bottom + slack && r.left >= area.left - slack && r.right <= area.right + slack;
}

function readGeometry(svg) {
  const problems = [];
  const frame = svg.getBoundingClientRect();
  const bytes = [...svg.querySelectorAll("rect.byte")];
  const unit = bytes.length ? bytes[0].getBoundingClientRect().width : 0;
  for (const rect of bytes) {
    const width = rect.getBoundingClientRect().width;
    if (Math.abs(width - unit) > 0.5) problems.push(`a byte is ${width}px wide, another ${unit}px`);
  }
  // Each piece of a part on a line as wide as its bytes; a part too big for that (its inner
  // lines left out, or code) drawn with a break and its size written.
  for (const rect of svg.querySelectorAll("rect.part-box[data-broken=no]")) {
    const size = Number(rect.dataset.bytes);
    const width = rect.getBoundingClientRect().width;
    const part = rect.closest("g.part");
    if (unit && Math.abs(width - size * unit) > 1) {
      problems.push(`${part.closest("g.row").dataset.row} ${part.dataset.path}: ${width}px wide for ${size} bytes (a byte is ${unit}px)`);
    }
  }
  for (const part of svg.querySelectorAll("g.part[data-broken=yes]")) {
    const size = Number(part.dataset.bytes);
    const written = [...part.querySelectorAll("text")].some((t) => t.textContent.includes(`${size} bytes`));
    if (!part.querySelector("path.break")) problems.push(`${part.dataset.path}: too big to draw to scale, yet drawn without a break`);
    if (!written) problems.push(`${part.dataset.path}: drawn with a break, but its size (${size} bytes) is not written`);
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
  // (From the top down, each box against those that begin above its bottom: every step at three
  // sizes asks this.)
  const sorted = boxes.slice().sort((a, b) => a.top - b.top);
  for (let i = 0; i < sorted.length; i++) {
    for (let j = i + 1; j < sorted.length && sorted[j].top < sorted[i].bottom; j++) {
      if (overlap(sorted[i], sorted[j], 0.5)) problems.push(`${sorted[i].what} overlaps ${sorted[j].what}`);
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

// What a reader sees of the map of the address space, held to the trace on the page itself
// (the sections, the stack pointer, the memories) and to the rules of a map drawn to scale.
function readMap() {
  const problems = [];
  const svg = document.getElementById("map-picture");
  // (The page's data read once: every step at three sizes asks for it.)
  const t = shownTrace();
  const current = t.steps[Number(document.body.dataset.step)];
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
  for (const section of t["address map"].sections) {
    const block = blocks.find((b) => b.dataset.sections.split(" ").includes(section.name));
    if (!block) { problems.push(`the section ${section.name} is not on the map`); continue; }
    const text = textOf(block);
    const names = block.dataset.sections.split(" ");
    const named = names.length === 1 ? text.includes(section.name)
      : text.includes(names[0]) && text.includes(names[names.length - 1]) && text.includes(`${names.length} loader sections`);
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
  for (const memory of t["address map"].memories) {
    const g = svg.querySelector(`g.memory[data-memory="${CSS.escape(memory.name)}"]`);
    // (A name of several words may take several lines.)
    const name = g ? [...g.querySelectorAll("text.memory-text")].map((t) => t.textContent).join(" ") : "";
    if (!g || name !== memory.name || !says(textOf(g), memory.size)) problems.push(`the memory ${memory.name} is not drawn with its name and size (${JSON.stringify(g && textOf(g))})`);
  }
  // The section .stack of a board's linker script, which a reader would take for the stack.
  const stackSection = t["address map"].sections.find((sec) => sec.name === ".stack");
  if (stackSection) {
    const start = BigInt(stackSection.address);
    const top = t["address map"]["stack top"].address;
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
  boxes.sort((p, q) => p.r.top - q.r.top);
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length && boxes[j].r.top < boxes[i].r.bottom; j++) {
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
// ---- Every check of one step, as it is shown now ----

const NUMBER_KINDS = ["integer", "enum", "pointer", "function pointer", "float", "bool"];

// The step shown, held to the trace (and to the plan, where it is this target's): the lines
// marked, the bytes marked, that it fits and what it must say. Returns the problems found.
function auditHere(plan) {
  const problems = [];
  const t = shownTrace();
  const index = Number(document.body.dataset.step);
  const current = t.steps[index];
  const previous = index > 0 ? t.steps[index - 1] : null;
  const seen = readStep();
  const ownPlan = plan && plan.target === t.target.name ? plan : null;

  // The line that runs next, and the one that has just run.
  if (current.line === null) {
    if (seen.marked.length) problems.push(`the program has ended, yet line ${seen.marked} is marked as next`);
  } else if (seen.file !== current.file || seen.marked.length !== 1 || seen.marked[0] !== current.line) {
    problems.push(`the line marked as next is ${seen.file}:${seen.marked}, gdb stood at ${current.file}:${current.line}`);
  }
  if (ownPlan && ownPlan.lines[index][1] !== current.line) problems.push(`the plan says line ${ownPlan.lines[index][1]}, the page's data ${current.line}`);
  if (current.unfinished) {
    // The line the program never finished is marked so, and none as run.
    const unfinished = [...document.querySelectorAll("#source li.unfinished")].map((li) => Number(li.dataset.line));
    if (seen.ran.length || (current.unfinished.file === seen.file && (unfinished.length !== 1 || unfinished[0] !== current.unfinished.line))) {
      problems.push(`line ${current.unfinished.line} never finished, yet the page marks ${seen.ran} as run and ${unfinished} as unfinished`);
    }
  } else if (previous && previous.line && previous.file === seen.file && !seen.ran.includes(previous.line)) {
    problems.push(`line ${previous.line} has just run, but it is not marked so (marked: ${seen.ran})`);
  }
  if (seen.ran.length > 1) problems.push(`${seen.ran.length} lines are marked as just run`);

  // The bytes that changed: marked in each picture, or in the band of the lines left out.
  const pictures = [["memory-picture", t, current]];
  const other = besideTrace();
  if (other) {
    const otherIndex = Number(document.body.dataset.besideStep);
    pictures.push(["memory-picture-2", other, other.steps[otherIndex]]);
  }
  for (const [id, trace, step] of pictures) {
    const svg = document.getElementById(id);
    if (!svg) { problems.push(`no picture ${id} of ${trace.target.name}'s memory`); continue; }
    const bytes = readBytes(svg);
    const drawn = new Set(bytes.drawn);
    const recorded = ownPlan && trace === t ? ownPlan.changed[index] : changedAt(step);
    const expected = recorded.filter((b) => drawn.has(b)).sort();
    const shown = bytes.changed.slice().sort();
    if (JSON.stringify(shown) !== JSON.stringify(expected)) problems.push(`${trace.target.name}: the bytes marked as changed are [${shown}], gdb recorded [${expected}]`);
    const hiddenExpected = [...new Set(recorded.filter((b) => !drawn.has(b)).map((b) => b.split("@")[0]))].sort();
    if (JSON.stringify([...new Set(bytes.hidden)].sort()) !== JSON.stringify(hiddenExpected)) {
      problems.push(`${trace.target.name}: the bands marked as changed are [${bytes.hidden}], gdb recorded changes left out in [${hiddenExpected}]`);
    }
    for (const problem of readGeometry(svg)) problems.push(`${trace.target.name}'s picture: ${problem}`);
    problems.push(...numbersReadable(svg, trace));
    problems.push(...recordsInOrder(svg));
  }

  problems.push(...fits(pictures.map(([id]) => document.getElementById(id)).filter(Boolean)));
  problems.push(...storyTold(t, index));
  problems.push(...wordAddressesTold(t, current));

  // The source keeps room to read it by, whatever else the left pane holds: 8 lines at least
  // (or the whole file), which the call stack and the input and output give way to.
  const sourceBox = document.getElementById("source-box");
  const lineHeight = parseFloat(getComputedStyle(document.getElementById("source")).lineHeight);
  if (sourceBox.offsetParent !== null && sourceBox.clientHeight < Math.min(8 * lineHeight, sourceBox.scrollHeight) - 1) {
    problems.push(`the source shows ${(sourceBox.clientHeight / lineHeight).toFixed(1)} lines, not 8 at least`);
  }
  // The newest output in view.
  const output = document.getElementById("output");
  if (output.scrollHeight > output.clientHeight + 1 && output.scrollTop + output.clientHeight < output.scrollHeight - 2) {
    problems.push("the newest output is not in view: the output box is scrolled up");
  }
  // The input read so far, and what is still to come, where the trace says what the input was.
  if (t["input text"] === null) {
    if (!document.getElementById("input-section").hidden) problems.push("the program reads no input, yet an input is shown");
  } else {
    const read = Math.min(t["input text"].length, current["input read"]);
    const done = document.querySelector("#input .read");
    const rest = document.querySelector("#input .unread");
    // The box shows the input around the place reached (all of it, where it is short), and says
    // how much it leaves out on either side.
    const box = document.getElementById("input");
    const first = Number(box.dataset.first);
    const last = Number(box.dataset.last);
    const length = t["input text"].length;
    const elided = [...box.querySelectorAll(".elided")].map((e) => e.textContent.trim());
    const told = [...(first > 0 ? [`(${first} characters before, not shown)`] : []), ...(last < length ? [`(${length - last} characters more, not shown)`] : [])];
    if (!done || done.textContent !== t["input text"].slice(first, read) || !rest || rest.textContent !== t["input text"].slice(read, last)) {
      problems.push(`the input shows ${JSON.stringify(done && done.textContent)} as read and ${JSON.stringify(rest && rest.textContent)} to come; the program had read ${read} characters`);
    } else if (!(first === 0 || read - first >= 1000) || !(last === length || last - read >= 1000) || JSON.stringify(elided) !== JSON.stringify(told)) {
      problems.push(`the input box shows characters ${first} to ${last} of ${length} around ${read}, and says ${JSON.stringify(elided)} of the rest`);
    }
  }
  // A pointer that the program printed (%p) is its value, which gdb shows otherwise on a target
  // whose data has an address space of its own: the note under the output gives both numbers.
  const offset = BigInt(t.target["data address offset"]);
  if (offset) {
    const note = document.getElementById("output-note").textContent;
    const printed = new Set([...t.output.slice(0, current.output).matchAll(/\b0x[0-9a-f]+\b/gi)].map(([text]) => text));
    for (const text of [...printed].slice(0, 3)) {
      const gdbs = BigInt(text) + offset;
      if (BigInt(text) >= offset || !t["address map"].memories.some((m) => gdbs >= BigInt(m.address) && gdbs < BigInt(m.address) + BigInt(m.size))) continue;
      if (!note.includes(text) || !note.includes(`0x${gdbs.toString(16)}`)) problems.push(`the program printed ${text}, which gdb shows as 0x${gdbs.toString(16)}, and the note under the output does not say so: ${JSON.stringify(note)}`);
    }
  }
  const cut = document.getElementById("cut");
  if (t.cut && (cut.hidden || !cut.textContent.includes(t.cut))) problems.push(`the walk was cut (${t.cut}), but the page does not say so`);
  if (!t.cut && !cut.hidden) problems.push("the page says the walk was cut, but the trace says not");

  // The table of the variables: a name and a size on one line each (the lines its text takes,
  // counted by their tops).
  for (const cell of document.querySelectorAll("#values td.name, #values td.size")) {
    const range = document.createRange();
    range.selectNodeContents(cell);
    const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
    if (tops.size > 1) problems.push(`the table squeezes ${JSON.stringify(cell.textContent)} into a narrow column (${tops.size} lines)`);
  }
  // A table without variables says why, rather than showing its headings alone.
  if (!document.querySelector("#values tr[data-name]") && !/^none/.test(document.querySelector("#values tr.none")?.textContent || "")) {
    problems.push("the table of the variables is empty and does not say why");
  }

  if (other) {
    problems.push(...sideBySideHolds(t, index, other));
  } else {
    // The map: drawn while the program runs, and never squeezed narrow.
    const section = document.getElementById("map-section");
    if (section.getBoundingClientRect().width < 250) problems.push(`the map's panel is ${section.getBoundingClientRect().width}px wide`);
    for (const problem of readMap().problems) problems.push(`the map: ${problem}`);
    for (const note of t.target.notes || []) {
      if (!document.getElementById("map-notes").textContent.includes(note)) problems.push(`the target's note ${JSON.stringify(note)} is not shown beside the map`);
    }
  }
  return [...new Set(problems)];
}

// Nothing needs sideways scrolling, and what the step is about is on screen: the bytes that
// changed, and each pointer with the byte it points at (its arrow's both ends).
function fits(svgs) {
  const problems = [];
  const root = document.documentElement;
  if (root.scrollWidth > window.innerWidth + 1) problems.push(`the page is ${root.scrollWidth}px wide in a window of ${window.innerWidth}px`);
  for (const e of document.querySelectorAll("header, #stale-walk, #story, main, #left, #memory-pane, #map-pane, section, #source-box, #output, #input, #memory, .picture")) {
    if (e.offsetParent === null) continue;
    if (e.scrollWidth > e.clientWidth + 1) problems.push(`${e.id || e.tagName.toLowerCase()} needs sideways scrolling (${e.scrollWidth}px in ${e.clientWidth}px)`);
  }
  const pane = document.getElementById("memory-pane");
  const box = pane.getBoundingClientRect();
  const view = { left: Math.max(0, box.left), right: Math.min(window.innerWidth, box.left + pane.clientWidth),
    top: Math.max(0, box.top), bottom: Math.min(window.innerHeight, box.top + pane.clientHeight) };
  for (const svg of svgs) {
    if (svg.getBoundingClientRect().right > box.left + pane.clientWidth + 1) problems.push(`${svg.id} reaches past its pane`);
    for (const rect of svg.querySelectorAll("rect.byte.changed, rect.break-area.changed")) {
      if (!inside(rect.getBoundingClientRect(), view, 1)) {
        problems.push(`a changed byte of ${rect.closest("g.row").dataset.row} is off screen`);
        break;
      }
    }
    for (const pointer of svg.querySelectorAll("g.pointer")) {
      const head = pointer.querySelector("path.arrowhead").getBoundingClientRect();
      const start = pointer.querySelector("path.arrow").getPointAtLength(0);
      const matrix = svg.getScreenCTM();
      const x = matrix.a * start.x + matrix.e;
      const y = matrix.d * start.y + matrix.f;
      if (!inside(head, view, 1)) problems.push(`what ${pointer.dataset.from} points at (${pointer.dataset.to}) is off screen`);
      if (!inside({ left: x, right: x, top: y - 12, bottom: y }, view, 1)) problems.push(`the pointer ${pointer.dataset.from} is off screen`);
    }
  }
  return problems;
}

// The cells say how they are written; the target's byte order named where a number of more
// than one byte is drawn; every member of a record with its offset, every padding with its size.
function numbersReadable(svg, trace) {
  const problems = [];
  const legend = svg.closest("#memory").querySelectorAll(".legend")[svg.id === "memory-picture-2" ? 1 : 0];
  const how = document.querySelector("#byte-format input:checked").value;
  const word = { hex: "hexadecimal", decimal: "decimal", char: "character" }[how];
  if (!legend || !legend.textContent.includes(word)) problems.push(`the picture does not say its cells are in ${word}`);
  const multi = [...svg.querySelectorAll("g.part.leaf")].some((g) => Number(g.dataset.bytes) > 1 && NUMBER_KINDS.includes(g.dataset.kind));
  const order = `${trace.target["byte order"]}-endian`;
  if (multi && (!legend || !legend.textContent.includes(order))) problems.push(`a number of several bytes is drawn, but ${trace.target.name}'s byte order (${order}) is not named`);
  for (const part of svg.querySelectorAll("g.part[data-member]")) {
    const label = part.querySelector("text.label");
    const member = part.dataset.member;
    if (part.classList.contains("padding")) {
      if (!label || !/pad/.test(label.textContent) || !label.textContent.includes(part.dataset.bytes)) {
        problems.push(`the padding at offset ${member} of ${part.closest("g.row").dataset.row} is not named as padding with its size (${part.dataset.bytes}): ${JSON.stringify(label && label.textContent)}`);
      }
    } else if (!label || !new RegExp(`(\\+|offset )${member}\\b`).test(label.textContent)) {
      problems.push(`${part.closest("g.row").dataset.row} ${part.dataset.path} does not show its offset ${member}: ${JSON.stringify(label && label.textContent)}`);
    }
  }
  return problems;
}

// The records of an array in index order, [0] first.
function recordsInOrder(svg) {
  const problems = [];
  const last = new Map();
  for (const row of svg.querySelectorAll("g.row")) {
    const match = /^(.*)\[(\d+)\]$/.exec(row.dataset.row);
    if (!match) continue;
    const top = row.getBoundingClientRect().top;
    const before = last.get(match[1]);
    if (before && (before.index > Number(match[2]) || before.top > top)) problems.push(`${row.dataset.row} is drawn before record ${before.index}`);
    last.set(match[1], { index: Number(match[2]), top });
  }
  return problems;
}

// A function pointer whose bytes differ from the address gdb shows (the ATmega328P's word
// addresses of flash) is explained beneath the map, and none is where they agree.
function wordAddressesTold(t, current) {
  // (Beside another target the map is not shown, nor its notes.)
  const notes = document.getElementById("map-notes");
  if (!notes || !notes.offsetParent) return [];
  let differs = false;
  const all = current.stack.flatMap((f) => f.variables).concat(current.globals);
  for (const variable of all) {
    if (!variable.address) continue;
    for (const leaf of t.layouts[variable.layout].leaves) {
      const target = (variable.pointers || {})[leaf.path];
      if (leaf.kind !== "function pointer" || !target || !target.function) continue;
      const pairs = variable.bytes.slice(2 * leaf.offset, 2 * (leaf.offset + leaf.size)).match(/../g) || [];
      const held = BigInt(`0x${(t.target["byte order"] === "little" ? pairs.reverse() : pairs).join("") || "0"}`);
      if (held !== BigInt(target.address)) differs = true;
    }
  }
  const told = Boolean(notes.querySelector('[data-note="word-address"]'));
  if (differs && !told) return ["a function pointer's bytes differ from the address gdb shows, and nothing beneath the map says why"];
  if (!differs && told) return ["the map says a function pointer's bytes differ from gdb's address, and none does"];
  return [];
}

// The step in words: each part whose bytes changed, from what to what; a call entered with its
// arguments; a function that returned; what the step printed and read.
function storyTold(t, index) {
  const problems = [];
  const story = document.getElementById("story").textContent;
  if (!story.trim()) return ["the step is not told in words"];
  if (index === 0) return problems;
  const current = t.steps[index];
  const previous = t.steps[index - 1];
  // A build without optimisation hides nothing from gdb: no word of the page says otherwise.
  if (t.build.optimisation === "-O0" && /\boptimi[sz]ed\b/i.test(document.body.innerText)) {
    problems.push(`the page says "optimised" of a build without optimisation: ${JSON.stringify(document.body.innerText.match(/[^.\n]*\boptimi[sz]ed\b[^.\n]*/i)[0])}`);
  }
  // The line that ran, or the lines of the statement it is part of, whole: a line whose code
  // does not end the statement (a call's arguments on two lines) is quoted with the next.
  if (previous.line && !current.unfinished) {
    const said = /Lines? (\d+)(?:-(\d+))? ran/.exec(story);
    const first = said ? Number(said[1]) : 0;
    const last = said ? Number(said[2] || said[1]) : 0;
    const code = ((t.sources[previous.file] || "").split("\n")[previous.line - 1] || "").replace(/\/\/.*$/, "").trim();
    if (!said || first > previous.line || last < previous.line) problems.push(`the story does not say that line ${previous.line} ran: ${JSON.stringify(story)}`);
    else if (code && !/[;{}]$/.test(code) && last === previous.line) problems.push(`line ${previous.line} (${code}) does not end its statement, but the story quotes it alone: ${JSON.stringify(story)}`);
  }
  const owned = [...current.stack.flatMap((f) => f.variables.map((v) => [f, v])), ...current.globals.map((v) => [null, v])];
  let changedLeaves = 0;
  for (const [, variable] of owned) {
    if (!variable.changed.length) continue;
    const changed = new Set(variable.changed);
    for (const leaf of leavesOf(t, variable.layout)) {
      let touched = false;
      for (let b = leaf.offset; b < leaf.offset + leaf.size; b++) if (changed.has(b)) touched = true;
      if (!touched) continue;
      changedLeaves++;
      const name = variable.name + leaf.path.replace(/^(?=[^.[])/, ".");
      const value = variable.leaves[leaf.path];
      const now = leaf.kind === "text" ? JSON.stringify(value) : value;
      if (changedLeaves <= 4 && !(story.includes(`${name} changed from `) && story.includes(` to ${now}`))) {
        problems.push(`the story does not say that ${name} changed to ${now}: ${JSON.stringify(story)}`);
      }
    }
  }
  if (/from \? to|from {2}to/.test(story)) problems.push(`the story leaves an old value out: ${JSON.stringify(story)}`);
  // Where gdb cannot see main at a step, its stack is cut short: the page says so rather than
  // telling the calls that seem to end and begin again there.
  const cutShort = (step) => step.line !== null && step.stack[step.stack.length - 1].function !== "main";
  if (cutShort(current) || cutShort(previous)) {
    if (!/cannot see past|whole call stack again/.test(story)) problems.push(`gdb saw the call stack cut short here, and the story does not say so: ${JSON.stringify(story)}`);
    if (/\(\) returned|It called/.test(story)) problems.push(`the story tells calls where gdb saw the call stack cut short: ${JSON.stringify(story)}`);
    return problems;
  }
  const ids = new Set(previous.stack.map((f) => f.id));
  for (const frame of current.stack) {
    if (!ids.has(frame.id) && !story.includes(`called ${frame.function}(`)) problems.push(`the story does not say that ${frame.function}() was called`);
  }
  // (A walk cut stops the program: its calls never return.)
  const now = new Set(current.stack.map((f) => f.id));
  for (const frame of current.ended !== "main returned" ? [] : previous.stack) {
    if (!now.has(frame.id) && !story.includes(`${frame.function}() returned`)) problems.push(`the story does not say that ${frame.function}() returned`);
  }
  // (A value as gdb's finish gives it: the number said, without the symbol gdb may name it by.)
  for (const r of current.returned) {
    const value = r.value === null || r.value === "<unavailable>" ? "" : ` ${r.value.split(" <")[0]}`;
    if (!story.includes(`${r.function}() returned${value}`)) problems.push(`the story does not say that ${r.function}() returned${value}: ${JSON.stringify(story)}`);
  }
  if (current.ended === "main returned" && !story.includes(`exit status ${current["exit status"]}`)) problems.push(`the story does not give the program's exit status ${current["exit status"]}: ${JSON.stringify(story)}`);
  if (current.ended === "cut" && (!story.includes(t.cut) || /has ended/.test(story))) problems.push(`the walk was cut here, and the story does not say so: ${JSON.stringify(story)}`);
  if (current.ended === "connection lost") {
    const ended = document.getElementById("ended")?.textContent || "";
    if (!story.includes(t.cut) || /has ended|main\(\) returned/.test(story)) problems.push(`gdb lost the program here, and the story does not say so: ${JSON.stringify(story)}`);
    if (!ended.includes("gdb lost the program") || /returned|has ended/.test(ended)) problems.push(`gdb lost the program here, and the source's last words say otherwise: ${JSON.stringify(ended)}`);
  }
  if (current.ended === "signal" && (!story.includes(`died of ${t.signal.name}`) || !story.includes(`line ${current.unfinished.line} of`) || /returned|has ended/.test(story))) {
    problems.push(`the program died of ${t.signal.name} at line ${current.unfinished.line}, and the story does not say so: ${JSON.stringify(story)}`);
  }
  const unfinished = current.ended === "connection lost" ? "was never seen to finish" : "did not finish";
  if (current.unfinished && !story.startsWith(`Line ${current.unfinished.line} ${unfinished}`)) problems.push(`line ${current.unfinished.line} ${unfinished}, and the story does not say so: ${JSON.stringify(story)}`);
  for (const e of current.entered) {
    for (const a of e.arguments) {
      if (!story.includes(`${a.name} = ${a.value}`)) problems.push(`the story does not give ${e.function}()'s argument ${a.name} = ${a.value}`);
    }
  }
  if (current.output > previous.output && !story.includes("printed")) problems.push("the step printed, but the story does not say what");
  if (current["input read"] > previous["input read"] && !story.includes(`read ${JSON.stringify(t["input text"].slice(previous["input read"], current["input read"])).slice(0, 20)}`)) problems.push(`the step read input, but the story does not say what: ${JSON.stringify(story)}`);
  return problems;
}

// The values of a step that read the same on every target: each leaf that holds no address, by
// its frame (its function and how many calls of it are on the stack), its variable and its path.
function lastingValues(step) {
  const values = new Map();
  const add = (owner, v) => {
    if (v.where === "optimized out") return;
    for (const [path, value] of Object.entries(v.leaves)) {
      if (!(path in v.pointers) || !/^0x/.test(value)) values.set(`${owner}:${v.name}${path}`, value);
    }
  };
  step.stack.forEach((frame, i) => frame.variables.forEach((v) => add(`${frame.function}#${step.stack.slice(i).filter((f) => f.function === frame.function).length}`, v)));
  step.globals.forEach((v) => add("global", v));
  return values;
}

// Two targets side by side: the same line, the same variable in the same place, one scale of
// bytes, and what differs named in words.
function sideBySideHolds(t, index, other) {
  const problems = [];
  const otherIndex = Number(document.body.dataset.besideStep);
  const here = t.steps[index];
  const there = other.steps[otherIndex];
  const note = document.getElementById("differences").textContent;
  if (document.body.dataset.besideSame === "nearest") {
    if (!note.includes(`never stops at line ${here.line}`)) problems.push(`${other.target.name} has no step at line ${here.line}, and the page does not say so`);
  } else if (here.line !== null && (there.file !== here.file || there.line !== here.line)) {
    problems.push(`${other.target.name} is shown at ${there.file}:${there.line}, not at line ${here.line}`);
  } else if (here.line === null && there.line !== null) {
    problems.push(`the program has ended on ${t.target.name}, yet ${other.target.name} is shown at line ${there.line}`);
  }
  // The same moment, not only the same line: where the other target stops at this line with the
  // same values as here (a loop's counter, the records filled), it is shown at that stop.
  if (document.body.dataset.besideSame === "same" && here.line !== null) {
    const mine = lastingValues(here);
    const differing = (step) => [...lastingValues(step)].filter(([key, value]) => mine.has(key) && mine.get(key) !== value).map(([key]) => key);
    const alike = other.steps.findIndex((s) => s.file === here.file && s.line === here.line && differing(s).length === 0);
    const shownDiffers = differing(there);
    if (alike >= 0 && shownDiffers.length) {
      problems.push(`${other.target.name} is shown at its step ${otherIndex}, where ${shownDiffers.slice(0, 3).join(", ")} differ from ${t.target.name}'s, though its step ${alike} at the same line holds the same values`);
    }
  }
  const [a, b] = ["memory-picture", "memory-picture-2"].map((id) => document.getElementById(id));
  if (!a || !b) return problems;
  if (a.dataset.perLine !== b.dataset.perLine) problems.push(`the pictures draw ${a.dataset.perLine} and ${b.dataset.perLine} bytes a line`);
  const unit = (svg) => { const r = svg.querySelector("rect.byte"); return r ? r.getBoundingClientRect().width : null; };
  if (unit(a) && unit(b) && Math.abs(unit(a) - unit(b)) > 0.1) problems.push(`a byte is ${unit(a)}px wide on one side and ${unit(b)}px on the other`);
  for (const row of a.querySelectorAll("g.row")) {
    // (The functions that pointers point at: each side orders them for its own arrows.)
    if (row.dataset.row.startsWith("function:")) continue;
    const twin = b.querySelector(`g.row[data-row="${CSS.escape(row.dataset.row)}"]`);
    if (!twin) { problems.push(`${row.dataset.row} is drawn for ${t.target.name} only`); continue; }
    // (Where the row begins: a row that one side draws and the other only names begins there too.)
    const top = a.getBoundingClientRect().top + Number(row.dataset.top);
    const twinTop = b.getBoundingClientRect().top + Number(twin.dataset.top);
    if (Math.abs(top - twinTop) > 1) problems.push(`${row.dataset.row} lies ${Math.round(twinTop - top)}px lower on ${other.target.name}'s side`);
  }
  const items = [...document.querySelectorAll("#differences li")].map((li) => li.textContent);
  // All of what differs in view where the pane has room for it below the pictures.
  const box = document.getElementById("differences");
  const pane = document.getElementById("memory-pane");
  const room = pane.getBoundingClientRect().top + pane.clientHeight - pane.lastElementChild.getBoundingClientRect().bottom - 12;
  if (box.scrollHeight > box.clientHeight + 1 && room >= box.scrollHeight - box.clientHeight) problems.push(`what differs scrolls in its box, though the pane has ${Math.round(room)}px to spare below`);
  if (!items.length) problems.push("what differs between the two targets is not said");
  if (t.target["pointer size"] !== other.target["pointer size"] && !items.some((s) => /pointer is \d+ bytes/.test(s))) problems.push("the pointers' sizes differ, and the page does not say so");
  if (t.target["byte order"] !== other.target["byte order"] && !items.some((s) => s.includes("endian"))) problems.push("the byte orders differ, and the page does not say so");
  for (const target of [t, other].map((x) => x.target).filter((x) => x["data address offset"])) {
    const offset = `0x${target["data address offset"].toString(16)}`;
    if (!items.some((s) => s.includes(target.name) && s.includes(offset))) problems.push(`gdb shows ${target.name}'s data addresses ${offset} above the program's pointers, and the page does not say so beside the other target`);
  }
  return problems;
}

// ---- Stepping through every step ----

function press(key) {
  document.body.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
}

function slide(value) {
  const slider = document.getElementById("slider");
  slider.value = String(value);
  slider.dispatchEvent(new Event("input", { bubbles: true }));
}

// Every step from the first, with the Right arrow key (or the slider), each audited as shown.
function auditEveryStep(plan, options) {
  const problems = [];
  let steps = 0;
  press("Home");
  for (let i = 0; i < plan.steps; i++) {
    if (i > 0) {
      if (options.stepper === "keys") press("ArrowRight");
      else slide(i);
    }
    const at = Number(document.body.dataset.step);
    if (at !== i) { problems.push(`the ${options.stepper === "keys" ? "Right arrow key" : "slider"} went to step ${at}, not ${i}`); break; }
    steps++;
    for (const problem of auditHere(plan)) problems.push(`step ${i}: ${problem}`);
    if (problems.length > 30) break;
  }
  if (options.stepper === "keys" && steps === plan.steps) {
    press("ArrowRight");
    if (Number(document.body.dataset.step) !== plan.steps - 1) problems.push("the Right arrow key went past the last step");
    if (!document.getElementById("next").disabled) problems.push("the Next button is not disabled at the last step");
  }
  return { problems, steps };
}

// ---- At a chosen step ----

// The values, bytes, arrows, output and places on the map that the plan says this step shows.
function checkPoint(point) {
  const problems = [];
  for (const [name, value] of Object.entries(point.values)) {
    const row = document.querySelector(`#values tr[data-name="${CSS.escape(name)}"]`);
    const shown = row ? row.querySelector("td.value").textContent : null;
    if (shown !== value) problems.push(`${name} shows ${JSON.stringify(shown)}, gdb recorded ${JSON.stringify(value)}`);
  }
  const svg = document.getElementById("memory-picture");
  for (const rect of svg.querySelectorAll("rect.byte")) {
    const text = rect.nextElementSibling && rect.nextElementSibling.classList.contains("hex") ? rect.nextElementSibling.textContent : null;
    const variable = rect.closest("g.row").dataset.var;
    const hex = point.bytes[variable];
    const expected = hex === undefined ? undefined : hex.substr(2 * Number(rect.dataset.offset), 2);
    if (text !== expected) problems.push(`byte ${rect.dataset.offset} of ${variable} shows ${text}, gdb read ${expected}`);
  }
  const arrows = [...svg.querySelectorAll("g.pointer")].map((g) => g.dataset.from);
  for (const from of point.arrows) if (!arrows.includes(from)) problems.push(`no arrow from the pointer ${from} (arrows: ${arrows})`);
  const output = document.getElementById("output").textContent;
  if (output !== point.output) problems.push(`the output shown is ${JSON.stringify(output)}, the program had written ${JSON.stringify(point.output)}`);
  const map = readMap();
  problems.push(...map.problems);
  for (const [key, region] of Object.entries(point.places)) {
    const seen = map.places[key];
    const there = seen && (region.startsWith("section:") ? seen.sections.includes(region.slice(8)) : seen.region === region);
    if (!there) problems.push(`on the map, ${key} is marked in ${seen ? seen.region : "no block"}, gdb's address lies in ${region}`);
  }
  return problems;
}

// Each cell written as the switch asks: hex digits, a decimal number, or the character.
function checkByteText(how) {
  const problems = [];
  const t = shownTrace();
  const step = t.steps[Number(document.body.dataset.step)];
  const owned = new Map();
  for (const frame of step.stack) for (const v of frame.variables) owned.set(`${frame.id}:${v.name}`, v);
  for (const v of step.globals) owned.set(`global:${v.name}`, v);
  const write = (byte) => {
    const n = parseInt(byte, 16);
    if (how === "hex") return byte;
    if (how === "decimal") return String(n);
    return n === 0 ? "\\0" : n === 10 ? "\\n" : n === 9 ? "\\t" : n >= 32 && n < 127 ? String.fromCharCode(n) : "\u00b7";
  };
  let cells = 0;
  for (const rect of document.querySelectorAll("#memory-picture rect.byte")) {
    const variable = owned.get(rect.closest("g.row").dataset.var);
    const text = rect.nextElementSibling && rect.nextElementSibling.classList.contains("hex") ? rect.nextElementSibling.textContent : null;
    if (!variable || text === null) continue;
    cells++;
    const expected = write(variable.bytes.substr(2 * Number(rect.dataset.offset), 2));
    if (text !== expected) { problems.push(`a byte of ${variable.name} reads ${JSON.stringify(text)}, in ${how} it is ${JSON.stringify(expected)}`); break; }
  }
  if (!cells) problems.push("no byte is drawn with its value");
  for (const problem of numbersReadable(document.getElementById("memory-picture"), t)) problems.push(problem);
  return problems;
}

// The first step from `start` on (then from the first) whose picture draws bytes with their
// values, shown with the slider: where the switch of the bytes can be seen. -1 if none does.
function findStepWithBytes(start) {
  const count = shownTrace().steps.length;
  for (let k = 0; k < count; k++) {
    const i = (start + k) % count;
    slide(i);
    if ([...document.querySelectorAll("#memory-picture rect.byte")].some((r) => r.nextElementSibling && r.nextElementSibling.classList.contains("hex"))) return i;
  }
  return -1;
}

// Does trace `b` ever stop at step `step`'s line of trace `a`?
function stopsAtSameLine(a, b, step) {
  const traces = walkData().traces;
  const here = traces[a].steps[step];
  return here.line === null || traces[b].steps.some((s) => s.file === here.file && s.line === here.line);
}

Object.assign(window, { findStepWithBytes, readStep, auditHere: () => auditHere(null), auditEveryStep, checkPoint, checkByteText, stopsAtSameLine });
})();
