// The memory walk's page: shows one recorded step at a time. Plain JavaScript, no library.
//
// The data (the "walk-data" script in the page) holds one trace per target: the steps that gdb
// recorded, each with its source line, call stack, variables (name, type, address, bytes, value
// of each part) and how much output the program had written. This script draws the step that
// the buttons, the arrow keys or the slider choose: the source with its line marked, the call
// stack, the output so far, a table of the variables, memory to scale as an SVG picture, and a
// map of the whole address space with every variable marked where it lies.
"use strict";

const walkData = JSON.parse(document.getElementById("walk-data").textContent);
const SVG = "http://www.w3.org/2000/svg";

// The picture's measures, in pixels. Every byte is BYTE wide, so a width is a size.
const BYTE = 20;             // width of one byte
const CELL = 22;             // height of a row of bytes
const LABEL_LINE = 13;       // a line above a part that names it ([3], age): one or two
const VALUE_LINE = 16;       // the line above a part with its value
const TRACK = 8;             // distance between two arrows running side by side
const FIRST_TRACK = 12;      // from a row's bottom to the first arrow below it (past the heads)
const GAP = 10;              // space between rows
const BREAK = 30;            // the width of a break in a part too big to draw to scale
const BIG = 24;              // a part larger than this many bytes is drawn with a break...
const SHOWN_BEFORE = 8;      // ...showing this many bytes before the break
const SHOWN_AFTER = 2;       // ...and this many after it
const MAX_ROWS = 16;         // records of an array drawn, at most

let trace = walkData.traces[0];
let stepIndex = 0;

// ---- Small helpers ----

function element(tag, attributes, text) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes || {})) node.setAttribute(name, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

function svgElement(tag, attributes, text) {
  const node = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes || {})) node.setAttribute(name, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

// Addresses are kept as text ("0x7ffe..."): a 64-bit address does not always fit a JavaScript
// number, so arithmetic on them uses BigInt.
function address(text) {
  return text === null || text === undefined ? null : BigInt(text);
}

function hexBytes(hex) {
  const bytes = [];
  for (let i = 0; i < hex.length; i += 2) bytes.push(hex.substr(i, 2));
  return bytes;
}

// The leaves of a layout (the parts that hold one value each), in address order.
function leaves(node) {
  if (node.kind === "array") return node.elements.flatMap(leaves);
  if (node.kind === "record") return node.fields.flatMap((field) => leaves(field.node));
  return [node];
}

function isScalar(variable) {
  const layout = trace.layouts[variable.layout];
  return layout.kind !== "array" && layout.kind !== "record";
}

// What the table shows as a variable's value: a scalar as the picture shows it (numbers in
// decimal, pointers in hex, a function pointer by name), anything bigger as gdb prints it.
function shownValue(variable) {
  if (variable.where === "optimized out") return variable.value;
  return isScalar(variable) ? variable.leaves[""] : variable.value;
}

// ---- The step and its neighbours ----

function step() {
  return trace.steps[stepIndex];
}

// The same variable at the step before: the same name in the same call of the same function,
// or the same global.
function before(variable, frameId) {
  if (stepIndex === 0) return null;
  const previous = trace.steps[stepIndex - 1];
  const places = frameId === null ? [previous.globals]
    : previous.stack.filter((frame) => frame.id === frameId).map((frame) => frame.variables);
  for (const variables of places) {
    const found = variables.find((v) => v.name === variable.name && v.address === variable.address);
    if (found) return found;
  }
  return null;
}

// Every variable of the step, with where it belongs: [{variable, frame (or null), owner}].
function variablesOf(current) {
  const found = [];
  for (const frame of current.stack) {
    for (const variable of frame.variables) found.push({ variable, frame, owner: frame.function });
  }
  for (const variable of current.globals) found.push({ variable, frame: null, owner: "static storage" });
  return found;
}

// ---- Source, stack, output, table ----

function sourceOf(file) {
  return trace.sources[file] || "";
}

// The last file a step stood in, for the steps after the program ended.
function fileAt(index) {
  for (let i = index; i >= 0; i--) if (trace.steps[i].file) return trace.steps[i].file;
  return Object.keys(trace.sources)[0];
}

function showSource(current) {
  const file = fileAt(stepIndex);
  const list = document.getElementById("source");
  if (list.dataset.file !== file || list.dataset.trace !== String(walkData.traces.indexOf(trace))) {
    list.replaceChildren(...sourceOf(file).replace(/\n$/, "").split("\n").map(
      (text, i) => element("li", { "data-line": i + 1 }, text)));
    list.dataset.file = file;
    list.dataset.trace = String(walkData.traces.indexOf(trace));
  }
  document.getElementById("file-name").textContent = file;
  for (const line of list.querySelectorAll("li.current")) {
    line.classList.remove("current");
    line.removeAttribute("aria-current");
  }
  const where = document.getElementById("where");
  if (current.line) {
    const line = list.querySelector(`li[data-line="${current.line}"]`);
    line.classList.add("current");
    line.setAttribute("aria-current", "step");
    const box = document.getElementById("source-box");
    box.scrollTop = Math.max(0, line.offsetTop - box.offsetTop - box.clientHeight / 2);
    where.textContent = `Line ${current.line} is next: it runs when you step on.`;
  } else {
    where.replaceChildren(element("span", { id: "ended" }, `The program has ended (${current.ended}` +
      (current["exit status"] === null || current["exit status"] === undefined ? ")."
        : `, exit status ${current["exit status"]}).`)));
  }
}

function showStack(current) {
  const list = document.getElementById("stack");
  list.replaceChildren(...current.stack.map((frame, i) => {
    const args = frame.variables.filter((v) => v.argument).map((v) => `${v.name} = ${shownValue(v)}`);
    return element("li", { class: i === 0 ? "innermost" : "" },
      `${frame.function}(${args.join(", ")})  at ${frame.file}:${frame.line}`);
  }));
  if (current.stack.length === 0) list.replaceChildren(element("li", {}, "(no frame: main has returned)"));
}

function showOutput(current) {
  document.getElementById("output").textContent = trace.output.slice(0, current.output);
  document.getElementById("output-note").textContent = trace["output note"] +
    (trace.input ? ` The program reads its input from ${trace.input}.` : "");
}

function showTable(current) {
  const table = document.getElementById("values");
  const rows = [element("tr", {}, undefined)];
  rows[0].append(...["Name", "Type", "Value", "Address", "Size"].map((t) => element("th", {}, t)));
  let owner = null;
  for (const { variable, frame, owner: group } of variablesOf(current)) {
    if (group !== owner) {
      owner = group;
      const heading = element("tr", { class: "group" });
      heading.append(element("th", { colspan: 5 }, frame ? `${group}()` : group));
      rows.push(heading);
    }
    const row = element("tr", {
      "data-name": variable.name, "data-owner": group,
      class: variable.changed.length ? "changed" : "",
    });
    row.append(element("td", {}, variable.name), element("td", {}, variable.type),
      element("td", { class: "value" }, shownValue(variable)),
      element("td", { class: "address" }, variable.address || `(${variable.where})`),
      element("td", {}, `${variable.size} byte${variable.size === 1 ? "" : "s"}`));
    rows.push(row);
  }
  table.replaceChildren(...rows);
}

// One sentence on what this step changed: each part whose bytes changed, its value before and
// after.
function showChanges(current) {
  const box = document.getElementById("what-changed");
  const parts = [];
  for (const { variable, frame } of variablesOf(current)) {
    if (!variable.changed.length) continue;
    const old = before(variable, frame ? frame.id : null);
    const changed = new Set(variable.changed);
    for (const leaf of leaves(trace.layouts[variable.layout])) {
      let touched = false;
      for (let b = leaf.offset; b < leaf.offset + leaf.size; b++) if (changed.has(b)) touched = true;
      if (!touched) continue;
      const name = variable.name + leaf.path.replace(/^(?=[^.[])/, ".");
      const was = old ? old.leaves[leaf.path] : "?";
      parts.push({ name, text: `${name}: ${was} \u2192 ${variable.leaves[leaf.path]}` });
    }
  }
  if (stepIndex === 0) {
    box.textContent = "The first step: main has just started.";
  } else if (parts.length === 0) {
    box.textContent = "The step before this one changed no byte of the variables shown.";
  } else {
    box.replaceChildren("The last step changed ",
      ...parts.flatMap((part, i) => [i ? ", " : "", element("span", { class: "change", "data-part": part.name }, part.text)]),
      ".");
  }
}

// ---- Memory, to scale ----

// The rows to draw, in groups (each frame, then static storage, then the functions that
// pointers point at), each row a list of parts. A part covers bytes [offset, offset + size) of
// its variable: a leaf (one value), padding, or a leaf too big to draw whole (drawn with a break).
function rowsOf(current) {
  const groups = [];
  for (const frame of current.stack.slice().reverse()) {
    groups.push({
      title: `${frame.function}() \u2014 its frame on the stack`,
      rows: frame.variables.flatMap((v) => variableRows(v, frame)),
    });
  }
  if (current.globals.length) {
    groups.push({ title: "Static storage: the lesson's globals", rows: current.globals.flatMap((v) => variableRows(v, null)) });
  }
  const functions = new Map();
  for (const { variable } of variablesOf(current)) {
    for (const target of Object.values(variable.pointers)) {
      if (target.function) functions.set(target.function, trace.functions[target.function]);
    }
  }
  if (functions.size) {
    groups.push({
      code: true,
      title: "Code: the functions that pointers point at",
      rows: [...functions.values()].sort((a, b) => (address(a.address) < address(b.address) ? 1 : -1)).map(functionRow),
    });
  }
  for (const group of groups.filter((g) => !g.code)) {
    // Higher addresses above lower ones, as a memory map is drawn.
    group.rows.sort((a, b) => {
      if (a.address === null || b.address === null) return a.address === null ? 1 : -1;
      return a.address < b.address ? 1 : a.address > b.address ? -1 : 0;
    });
  }
  return groups.filter((group) => group.rows.length);
}

// The parts of a layout, with padding where a record's fields leave bytes unused.
function partsOf(node, into) {
  if (node.kind === "array") {
    for (const e of node.elements) partsOf(e, into);
  } else if (node.kind === "record") {
    let at = node.offset;
    for (const field of node.fields) {
      if (field.node.offset > at) into.push({ kind: "padding", offset: at, size: field.node.offset - at });
      partsOf(field.node, into);
      at = Math.max(at, field.node.offset + field.node.size);
    }
    if (node.offset + node.size > at) into.push({ kind: "padding", offset: at, size: node.offset + node.size - at });
  } else {
    into.push({ kind: "leaf", offset: node.offset, size: node.size, path: node.path, leaf: node });
  }
  return into;
}

// A variable's rows: one, or one for each record of an array of records.
function variableRows(variable, frame) {
  const layout = trace.layouts[variable.layout];
  const base = address(variable.address);
  const owner = frame ? frame.id : "global";
  if (layout.kind === "array" && layout.elements.length && layout.elements[0].kind === "record") {
    return layout.elements.slice(0, MAX_ROWS).map((record, i) => ({
      key: `${owner}:${variable.name}[${i}]`, variable, frame, name: `${variable.name}[${i}]`,
      type: `${variable.type.replace(/\s*\[\d+\]$/, "")}, ${record.size} bytes`,
      address: base === null ? null : base + BigInt(record.offset), start: record.offset,
      size: record.size, parts: partsOf(record, []), prefix: `[${i}]`,
    }));
  }
  return [{
    key: `${owner}:${variable.name}`, variable, frame, name: variable.name,
    type: `${variable.type}, ${variable.size} byte${variable.size === 1 ? "" : "s"}`,
    address: base, start: 0, size: variable.size, prefix: "",
    // A variable that the optimiser has dropped at this line has no bytes to draw.
    parts: variable.where === "optimized out" ? [] : partsOf(layout, []),
  }];
}

function functionRow(fn) {
  return {
    key: `function:${fn.address}`, variable: null, frame: null, name: `${fn.name}()`,
    type: `code, ${fn.size} bytes`, address: address(fn.address), start: 0, size: fn.size,
    parts: [{ kind: "code", offset: 0, size: fn.size }], function: fn, prefix: "",
  };
}

// Where a row lies: its address, or why it has none.
function addressOf(row) {
  if (row.address !== null) return `0x${row.address.toString(16)}`;
  if (row.variable && row.variable.where === "optimized out") return "(optimized out here)";
  return "(in a register)";
}

// How wide a text is, as this browser draws it in the picture's font.
let measurer = null;
function textWidth(text, cls) {
  const svg = document.getElementById("measure");
  if (!measurer) {
    measurer = svgElement("text", { x: 0, y: 20 });
    svg.append(measurer);
  }
  measurer.setAttribute("class", cls);
  measurer.textContent = text;
  return measurer.getComputedTextLength();
}

// The first of the candidate texts that fits the width, or "".
function fitting(candidates, width, cls) {
  for (const text of candidates) if (text && textWidth(text, cls) <= width - 4) return text;
  return "";
}

// Where each byte of a part is drawn: a part too big for the picture shows its first and last
// bytes to scale, and a break between them. (Code is drawn as a box with a break: its bytes are
// not this lesson's subject, the address it starts at is.)
function partGeometry(part) {
  const [before, after, big] = part.kind === "code" ? [2, 1, 3] : [SHOWN_BEFORE, SHOWN_AFTER, BIG];
  if (part.size <= big) return { width: part.size * BYTE, shown: [...Array(part.size).keys()], broken: false, before, after };
  const shown = [...Array(before).keys()];
  for (let i = part.size - after; i < part.size; i++) shown.push(i);
  return { width: (before + after) * BYTE + BREAK, shown, broken: true, before, after };
}

// The x of a byte of a part, from the part's left edge (null if it lies in the break).
function byteX(part, geometry, index) {
  if (!geometry.broken || index < geometry.before) return index * BYTE;
  if (index >= part.size - geometry.after) return geometry.before * BYTE + BREAK + (index - (part.size - geometry.after)) * BYTE;
  return null;
}

// The names of a row's parts ([3], age), each over its part. A name wider than its part (the
// one byte of age) may reach over its neighbours, on the first of two lines where it meets no
// other name.
function placeLabels(row) {
  const placed = [[], []];
  const start = row.parts.length ? row.parts[0].x : 0;
  const end = start + row.width;
  row.labelLines = 1;
  for (const part of row.parts) {
    part.label = null;
    const candidates = partLabel(part, row).filter((text) => text);
    if (!candidates.length) continue;
    const fits = fitting(candidates, part.geometry.width, "label");
    const text = fits || candidates[candidates.length - 1];
    const width = textWidth(text, "label") + 2;
    let center = part.x + part.geometry.width / 2;
    center = Math.min(Math.max(center, start + width / 2), end - width / 2);
    for (const [line, taken] of placed.entries()) {
      if (taken.some(([a, b]) => center - width / 2 < b + 4 && center + width / 2 > a - 4)) continue;
      if (width > end - start) break;
      taken.push([center - width / 2, center + width / 2]);
      part.label = { text, x: center, line: line + 1 };
      row.labelLines = Math.max(row.labelLines, line + 1);
      break;
    }
  }
}

function partLabel(part, row) {
  if (part.kind === "padding") return ["padding", "pad", ""];
  if (part.kind === "code") return [];
  // The part's name within its row: [3] of an array, age of a record.
  const name = part.path.slice(row.prefix.length).replace(/^\./, "");
  if (part.size > BIG) return [`${name} (${part.size} bytes, drawn with a break)`, `${name}: ${part.size} bytes`, `${part.size} bytes`];
  return [name];
}

function partValue(part, row) {
  if (part.kind === "code") return [`${part.size} bytes`];
  if (part.kind !== "leaf") return [];
  const value = row.variable.leaves[part.path];
  if (value === undefined) return [];
  if (part.leaf.kind === "text") return [`"${value}"`, `"${value.slice(0, 12)}\u2026"`, `"${value.slice(0, 4)}\u2026"`];
  if (part.leaf.kind === "function pointer" && !value.startsWith("0x")) {
    // The function's name, or as much of its end as fits (Callback1 tells the two apart).
    const tails = [];
    for (let n = value.length - 1; n >= 4; n--) tails.push(`\u2192 \u2026${value.slice(-n)}`, `\u2026${value.slice(-n)}`);
    return [`\u2192 ${value}`, value, ...tails, "\u2192"];
  }
  // An enumerator too long for its bytes by its last word: Operation_Sub as Sub.
  const short = part.leaf.kind === "enum" ? value.replace(/^.*_/, "") : "";
  return [value, short, value.length > 6 ? `${value.slice(0, 5)}\u2026` : ""];
}

function drawMemory(current) {
  const box = document.getElementById("memory");
  box.replaceChildren();
  const svg = svgElement("svg", { id: "memory-picture", role: "img" });
  const measure = svgElement("svg", { id: "measure", width: 10, height: 10, style: "position:absolute;visibility:hidden" });
  box.append(measure);
  const groups = rowsOf(current);
  const rows = groups.flatMap((group) => group.rows);

  // The labels on the left: the variable's name, its type and size, its address.
  const labelWidth = Math.ceil(Math.max(150, ...rows.map((row) => Math.max(
    textWidth(row.name, "name"), textWidth(row.type, "type"),
    textWidth(addressOf(row), "address"))))) + 16;

  // Pointers whose target is drawn: an arrow each.
  let arrows = arrowsOf(rows);
  // The functions pointed at are drawn in the order of the pointers that point at them, the
  // nearest first, so that their arrows need not cross.
  const code = groups.find((group) => group.code);
  if (code) {
    const rank = (row) => {
      const from = arrows.filter((a) => rows[a.to] === row).map((a) => [-a.from, a.part.offset]);
      from.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
      return from.length ? from[0] : [Infinity, 0];
    };
    const ranks = new Map(code.rows.map((row) => [row, rank(row)]));
    code.rows.sort((a, b) => ranks.get(a)[0] - ranks.get(b)[0] || ranks.get(a)[1] - ranks.get(b)[1]);
    rows.splice(rows.length - code.rows.length, code.rows.length, ...code.rows);
    arrows = arrowsOf(rows);
  }
  // An arrow from one row to another runs up or down a lane beside the rows, on the right;
  // on the left where on the right it would have to cross another (their rows interleave).
  const rowSpan = (a) => [Math.min(a.from, a.to), Math.max(a.from, a.to)];
  const interleave = (a, b) => {
    const [a1, a2] = rowSpan(a);
    const [b1, b2] = rowSpan(b);
    return (a1 < b1 && b1 < a2 && a2 < b2) || (b1 < a1 && a1 < b2 && b2 < a2);
  };
  const between = arrows.filter((a) => a.to !== a.from);
  between.sort((a, b) => (rowSpan(a)[1] - rowSpan(a)[0]) - (rowSpan(b)[1] - rowSpan(b)[0]));
  const rightSide = [];
  const leftSide = [];
  for (const arrow of between) {
    if (rightSide.some((other) => interleave(arrow, other)) && !leftSide.some((other) => interleave(arrow, other))) {
      leftSide.push(arrow);
    } else {
      rightSide.push(arrow);
    }
  }
  for (const arrow of arrows) arrow.rightward = !leftSide.includes(arrow);
  const left = leftSide.length ? 8 + leftSide.length * TRACK : 0;

  // Each part's place in its row.
  for (const row of rows) {
    let x = left + labelWidth;
    for (const part of row.parts) {
      part.geometry = partGeometry(part);
      part.x = x;
      x += part.geometry.width;
    }
    row.width = x - left - labelWidth;
  }
  const cellsRight = left + labelWidth + Math.max(0, ...rows.map((row) => row.width));
  for (const row of rows) placeLabels(row);

  // Below each row, every arrow that leaves or enters the row runs along a track of its own.
  // Nearest the row goes the one whose way up or down would otherwise cross the others': of
  // the tracks that run right (to a lane on the right), the part furthest right; of those that
  // run left, the part furthest left.
  const ends = rows.map(() => []);
  const arrivals = new Map();
  for (const arrow of arrows) {
    arrow.x1 = arrow.part.x + arrow.part.geometry.width / 2;
    let bx = byteX(arrow.toPart, arrow.toPart.geometry, arrow.toByte);
    if (bx === null) bx = arrow.toPart.geometry.before * BYTE; // inside a break: at the break
    arrow.x2 = arrow.toPart.x + bx + 6;
    // Two arrows at one byte arrive side by side.
    const key = `${arrow.to}:${arrow.x2}`;
    const shift = arrivals.get(key) || 0;
    arrivals.set(key, shift + 1);
    arrow.x2 += 9 * shift;
    ends[arrow.from].push({ arrow, side: "fromTrack", x: arrow.x1, rightward: arrow.rightward });
    if (arrow.to !== arrow.from) ends[arrow.to].push({ arrow, side: "toTrack", x: arrow.x2, rightward: arrow.rightward });
  }
  const tracks = ends.map((list) => {
    list.sort((a, b) => (a.rightward === b.rightward ? (a.rightward ? b.x - a.x : a.x - b.x) : a.rightward ? -1 : 1));
    list.forEach((end, i) => { end.arrow[end.side] = i; });
    return list.length;
  });

  // Rows from the top down; a group's title above its rows.
  let y = 8;
  const texts = [];
  for (const group of groups) {
    y += 16;
    texts.push({ x: left + 4, y, text: group.title, cls: "group" });
    y += 6;
    for (const row of group.rows) {
      row.top = y;
      row.cellsTop = y + LABEL_LINE * row.labelLines + VALUE_LINE;
      row.bottom = row.cellsTop + CELL;
      const count = tracks[rows.indexOf(row)];
      y = row.bottom + (count ? FIRST_TRACK + (count - 1) * TRACK + GAP : GAP);
    }
  }
  // The lanes on each side, the shortest nearest the rows, so that an arrow that spans another's
  // ends passes outside it.
  const titlesRight = left + 4 + Math.max(0, ...texts.map((t) => textWidth(t.text, t.cls)));
  const laneStart = Math.ceil(Math.max(cellsRight, titlesRight)) + 12;
  for (const arrow of arrows) {
    arrow.y1 = rows[arrow.from].bottom + FIRST_TRACK + arrow.fromTrack * TRACK;
    arrow.y2 = arrow.to === arrow.from ? arrow.y1 : rows[arrow.to].bottom + FIRST_TRACK + arrow.toTrack * TRACK;
  }
  const span = (a) => Math.abs(a.y2 - a.y1);
  rightSide.sort((a, b) => span(a) - span(b)).forEach((arrow, i) => { arrow.lane = laneStart + i * TRACK; });
  leftSide.sort((a, b) => span(a) - span(b)).forEach((arrow, i) => { arrow.lane = left - 4 - i * TRACK; });
  const width = laneStart + rightSide.length * TRACK + 8;
  const height = y + 8;
  svg.setAttribute("width", width);
  svg.setAttribute("height", height);
  svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
  svg.append(definitions());

  for (const t of texts) svg.append(svgElement("text", { x: t.x, y: t.y, class: t.cls }, t.text));
  for (const row of rows) drawRow(svg, row, left);
  for (const arrow of arrows) drawArrow(svg, rows, arrow);
  measure.remove();
  measurer = null;
  box.append(svg);
}

function arrowsOf(rows) {
  const arrows = [];
  for (const [r, row] of rows.entries()) {
    if (!row.variable || row.variable.where === "optimized out") continue;
    for (const part of row.parts) {
      const target = part.kind === "leaf" ? row.variable.pointers[part.path] : null;
      if (!target) continue;
      const place = target.function ? findFunction(rows, target.function) : findByte(rows, address(target.address));
      if (place) arrows.push({ from: r, part, to: place.row, toPart: place.part, toByte: place.byte });
    }
  }
  return arrows;
}

function findByte(rows, target) {
  for (const [r, row] of rows.entries()) {
    if (row.address === null || !row.variable) continue;
    const offset = Number(target - row.address);
    if (offset < 0 || offset >= row.size) continue;
    for (const part of row.parts) {
      const index = offset + row.start - part.offset;
      if (index >= 0 && index < part.size) return { row: r, part, byte: index };
    }
  }
  return null;
}

function findFunction(rows, start) {
  for (const [r, row] of rows.entries()) {
    if (row.function && row.function.address === start) return { row: r, part: row.parts[0], byte: 0 };
  }
  return null;
}

function definitions() {
  const defs = svgElement("defs");
  const hatch = svgElement("pattern", { id: "padding-hatch", width: 6, height: 6, patternUnits: "userSpaceOnUse", patternTransform: "rotate(45)" });
  hatch.append(svgElement("rect", { width: 6, height: 6, fill: "#f0f0f0" }), svgElement("line", { x1: 0, y1: 0, x2: 0, y2: 6, stroke: "#c4c4c4", "stroke-width": 3 }));
  defs.append(hatch);
  return defs;
}

function drawRow(svg, row, left) {
  const owner = row.frame ? row.frame.id : "global";
  const group = svgElement("g", {
    class: "row", "data-row": row.key, "data-name": row.name,
    "data-var": row.variable ? `${owner}:${row.variable.name}` : row.key,
  });
  const addressText = addressOf(row);
  group.append(svgElement("text", { x: left + 4, y: row.cellsTop - 18, class: "name" }, row.name));
  group.append(svgElement("text", { x: left + 4, y: row.cellsTop - 4, class: "type" }, row.type));
  group.append(svgElement("text", { x: left + 4, y: row.bottom - 6, class: "address" }, addressText));
  const changed = new Set(row.variable ? row.variable.changed : []);
  const bytes = row.variable ? hexBytes(row.variable.bytes) : [];
  for (const part of row.parts) {
    const g = part.geometry;
    const partGroup = svgElement("g", {
      class: `part ${part.kind}`, "data-path": part.path || "", "data-bytes": part.size,
      "data-broken": g.broken ? "yes" : "no",
    });
    if (part.kind === "code") {
      partGroup.append(svgElement("rect", { x: part.x, y: row.cellsTop, width: g.width, height: CELL, class: "code part-box", "data-bytes": part.size, "data-broken": g.broken ? "yes" : "no" }));
    }
    for (const index of part.kind === "code" ? [] : g.shown) {
      const offset = part.offset + index;
      const x = part.x + byteX(part, g, index);
      const cls = ["byte", part.kind === "padding" ? "padding" : "", changed.has(offset) ? "changed" : ""].join(" ").trim();
      partGroup.append(svgElement("rect", { x, y: row.cellsTop, width: BYTE, height: CELL, class: cls, "data-offset": offset }));
      if (bytes.length) partGroup.append(svgElement("text", { x: x + BYTE / 2, y: row.bottom - 7, "text-anchor": "middle", class: "hex" }, bytes[offset]));
    }
    if (g.broken) {
      // The break: a zigzag across the row, and the bytes it leaves out written in the label.
      const x0 = part.x + g.before * BYTE;
      let hiddenChanged = false;
      for (let i = g.before; i < part.size - g.after; i++) if (changed.has(part.offset + i)) hiddenChanged = true;
      const zig = `M ${x0 + 4} ${row.cellsTop} l 6 5 l -6 6 l 6 5 l -6 6 L ${x0 + BREAK - 4} ${row.bottom} l -6 -5 l 6 -6 l -6 -5 l 6 -6 Z`;
      partGroup.append(svgElement("rect", { x: x0, y: row.cellsTop, width: BREAK, height: CELL, class: `break-area${hiddenChanged ? " changed" : ""}`, fill: "#fff" }));
      partGroup.append(svgElement("path", { d: zig, class: "break" }));
    }
    if (part.kind !== "code") {
      partGroup.append(svgElement("rect", { x: part.x, y: row.cellsTop, width: g.width, height: CELL, class: `part part-box ${part.kind}`, "data-bytes": part.size, "data-broken": g.broken ? "yes" : "no" }));
    }
    if (part.label) {
      partGroup.append(svgElement("text", {
        x: part.label.x, y: row.top + LABEL_LINE * part.label.line - 2, "text-anchor": "middle", class: "label",
      }, part.label.text));
    }
    const value = fitting(partValue(part, row), g.width, "value");
    if (value) {
      partGroup.append(svgElement("text", { x: part.x + g.width / 2, y: row.cellsTop - 4, "text-anchor": "middle", class: "value", "data-path": part.path }, value));
    }
    if (part.kind === "leaf") partGroup.append(svgElement("title", {}, `${row.variable.name}${part.path.replace(/^(?=[^.[])/, ".")} = ${row.variable.leaves[part.path]}`));
    group.append(partGroup);
  }
  svg.append(group);
}

// An arrow from the bottom of a pointer down to its track, along it (and up or down its lane to
// the target's row, and along a track there), then up into the byte it points at.
function drawArrow(svg, rows, arrow) {
  const from = rows[arrow.from];
  const to = rows[arrow.to];
  const head = 7;
  const track1 = from.bottom + FIRST_TRACK + arrow.fromTrack * TRACK;
  let d;
  if (arrow.to === arrow.from) {
    d = `M ${arrow.x1} ${from.bottom} V ${track1} H ${arrow.x2} V ${to.bottom + head}`;
  } else {
    d = `M ${arrow.x1} ${from.bottom} V ${track1} H ${arrow.lane} V ${arrow.y2} H ${arrow.x2} V ${to.bottom + head}`;
  }
  const g = svgElement("g", { class: "pointer", "data-from": from.key + (arrow.part.path ? `:${arrow.part.path}` : "") });
  g.append(svgElement("path", { d, class: "arrow" }));
  g.append(svgElement("path", { d: `M ${arrow.x2} ${to.bottom} l -4 ${head} h 8 Z`, class: "arrowhead" }));
  svg.append(g);
}

// ---- Where in memory: the map of the address space ----
//
// The whole address space that the program uses at this step, highest addresses at the top: the
// image's sections, the shared libraries, the heap, the stack from the stack pointer to its top
// with each frame, and on a board its memories around them. A stretch of memory in use is drawn
// to scale (one scale per stretch); the unused space between two stretches, often far bigger
// than everything else together, is a break with its size written. A block too small for its
// name at its stretch's scale is drawn at a minimum height, and one too big (the stack above
// main, on a PC thousands of bytes of start-up frames and environment) with a break, each with
// its size written. Every variable in scope is marked where it lies, and so is what a pointer
// points at.

const MAP = {
  AXIS: 104,         // the addresses, on the left
  BLOCK: 222,        // the width of a block
  BAR: 7,            // the width of a marker's bar, right of the blocks
  LEADER: 16,        // from a bar to its label
  STRETCH: 130,      // the height a stretch of several blocks is drawn in, at most
  SINGLE: 34,        // the height of a stretch of one block
  MAX_SCALE: 2,      // pixels per byte, at most (a frame of 32 bytes is 64 pixels high)
  MIN: 17,           // the height of a block too small for its name at its stretch's scale
  BIG: 110,          // a breakable block higher than this is drawn with a break...
  BROKEN: 48,        // ...this high
  GAP: 30,           // the height of the break between two stretches
  RED_ZONE: 128,     // the bytes below the stack pointer that a function calling no other may use
  SPLIT: 256,        // unused bytes between two blocks that split them into two stretches
  LINE: 14,          // between two labels of markers
  TOP: 12,
};

// A size as a reader takes it in: bytes up to a KiB, then KiB, MiB, GiB, TiB with a decimal.
function sizeText(bytes) {
  const n = BigInt(bytes);
  if (n < 1024n) return `${n} B`;
  const units = ["KiB", "MiB", "GiB", "TiB", "PiB", "EiB"];
  let unit = 0;
  let scaled = Number(n) / 1024;
  while (scaled >= 1024 && unit < units.length - 1) { scaled /= 1024; unit++; }
  return `${scaled.toFixed(1)} ${units[unit]}`;
}

function hex(n) {
  return `0x${BigInt(n).toString(16)}`;
}

// The regions of memory at this step: [{key, kind, name, start, end (BigInt), ...}].
function regionsOf(current) {
  const layout = trace["address map"];
  const regions = [];
  for (const section of layout.sections) {
    const start = address(section.address);
    const region = { key: `section:${section.name}`, kind: sectionKind(section.name), name: section.name, start, end: start + BigInt(section.size), sections: [section.name] };
    // The dynamic loader's tables, one after another, are one block: what the lesson shows is
    // the code, the constants and the variables around them.
    const last = regions[regions.length - 1];
    if (last && last.kind === "loader" && region.kind === "loader" && region.start - last.end < BigInt(MAP.SPLIT)) {
      last.sections.push(section.name);
      last.end = region.end;
      last.key = `sections:${last.sections[0]}`;
      last.name = `${last.sections[0]} … ${section.name}`;
      last.detail = `${last.sections.length} sections for the loader`;
      continue;
    }
    regions.push(region);
  }
  for (const library of layout.libraries) {
    const start = address(library.address);
    regions.push({ key: `library:${library.name}`, kind: "library", name: library.name, start, end: start + BigInt(library.size) });
  }
  if (layout["heap start"] && current["heap end"] && address(current["heap end"]) > address(layout["heap start"])) {
    regions.push({ key: "heap", kind: "heap", name: "heap", start: address(layout["heap start"]), end: address(current["heap end"]) });
  }
  const top = address(layout["stack top"].address);
  let below = null;
  // Below the stack pointer, the innermost function's variables that lie there: one that calls
  // no other may keep them in the bytes below it (the red zone of x86-64's calling convention).
  if (current.stack.length) {
    const innermost = current.stack[0];
    const sp = address(innermost["stack pointer"]);
    const lowest = innermost.variables.filter((v) => v.address && address(v.address) < sp
      && address(v.address) >= sp - BigInt(MAP.RED_ZONE)).map((v) => address(v.address));
    if (lowest.length) {
      const start = lowest.reduce((a, b) => (a < b ? a : b));
      regions.push({ key: `redzone:${innermost.id}`, kind: "redzone", name: `below the stack pointer`, start, end: sp, frame: innermost });
    }
  }
  // The frames, innermost first: each from its stack pointer to where its caller's begins.
  for (const [i, frame] of current.stack.entries()) {
    const start = address(frame["stack pointer"]);
    const outer = current.stack[i + 1];
    let end = frame["frame top"] ? address(frame["frame top"]) : (outer ? address(outer["stack pointer"]) : start);
    if (outer && end > address(outer["stack pointer"])) end = address(outer["stack pointer"]);
    if (below !== null && start < below) continue; // cannot be: the check of the walk says so
    regions.push({ key: `frame:${frame.id}`, kind: "frame", name: `${frame.function}()`, start, end, frame });
    below = end;
  }
  if (current.stack.length && below < top) {
    const hosted = !layout.memories.length;
    regions.push({
      key: "stack:above", kind: "stack-above", name: hosted ? "start-up, arguments, environment" : "the start-up code's frame",
      start: below, end: top, breakable: true,
    });
  }
  regions.sort((a, b) => (a.start < b.start ? -1 : a.start > b.start ? 1 : (a.end < b.end ? -1 : 1)));
  return regions;
}

function sectionKind(name) {
  if (/^\.(text|init|fini|plt)/.test(name) || /_fn$/.test(name)) return "code";
  if (/^\.(rodata|eh_frame|gcc_except|ARM|except)/.test(name)) return "constants";
  if (name === ".stack") return "reserved";
  if (/bss|_space$|_ptrs$/.test(name)) return "bss";
  if (/^\.(got|dynamic)/.test(name)) return "loader";
  if (/^\.(data|sdata|init_array|fini_array|tdata)/.test(name) || /^__libc/.test(name)) return "data";
  return "loader";
}

// The region that holds an address, or null.
function regionAt(regions, where) {
  for (const region of regions) if (where >= region.start && where < region.end) return region;
  return null;
}

// The memory of the target that holds an address (on a board), or null.
function memoryAt(where) {
  for (const memory of trace["address map"].memories) {
    const start = address(memory.address);
    if (where >= start && where < start + BigInt(memory.size)) return memory;
  }
  return null;
}

// The marks of this step: each variable where it lies, what each pointer points at (where that
// is no variable shown), and the stack pointer.
function markersOf(current, regions) {
  const markers = [];
  const shown = [];
  for (const { variable, frame } of variablesOf(current)) {
    if (variable.address) shown.push({ variable, frame, start: address(variable.address), end: address(variable.address) + BigInt(variable.size) });
  }
  for (const { variable, frame, start, end } of shown) {
    const region = regionAt(regions, start);
    if (!region) continue;
    let label = `${variable.name} (${frame ? `${frame.function}()` : "global"})`;
    if (frame && variable.argument && region.frame !== frame) label = `${variable.name} (${frame.function}()'s argument)`;
    const targets = [];
    for (const target of Object.values(variable.pointers)) {
      const where = address(target.address);
      const into = shown.find((s) => where >= s.start && where < s.end);
      if (into && !target.function) targets.push(into.variable.name);
    }
    if (targets.length) label += ` \u2192 ${[...new Set(targets)].join(", ")}`;
    markers.push({ key: `${frame ? frame.id : "global"}:${variable.name}`, region, start, end, label, kind: "variable" });
  }
  // (A pointer kept in a register points somewhere all the same.)
  for (const { variable, frame } of variablesOf(current)) {
    if (variable.where === "optimized out") continue;
    for (const [path, target] of Object.entries(variable.pointers)) {
      const where = address(target.address);
      if (where === 0n || shown.some((s) => where >= s.start && where < s.end)) continue;
      const region = regionAt(regions, where);
      if (!region) continue;
      const name = `${variable.name}${path.replace(/^(?=[^.[])/, ".")}`;
      const fn = target.function ? trace.functions[target.function] : null;
      const label = fn ? `${fn.name}() \u2190 ${name}` : `what ${name} points at`;
      const key = `${frame ? frame.id : "global"}:${variable.name}:${path}`;
      if (markers.some((m) => m.start === where && m.label === label)) continue;
      markers.push({ key, region, start: where, end: where + BigInt(fn ? fn.size : 1), label, kind: "target" });
    }
  }
  const sp = address(current["stack pointer"]);
  // The stack pointer stands at the bottom of the innermost frame (empty, if the function keeps
  // everything in registers).
  const spRegion = regions.find((r) => r.kind === "frame" && r.frame === current.stack[0]);
  if (spRegion) markers.push({ key: "sp", region: spRegion, start: sp, end: sp, label: `stack pointer ${hex(sp)}`, kind: "sp" });
  return markers;
}

// The pieces of the map from the top down: stretches of blocks and the breaks between them.
function piecesOf(regions) {
  const stretches = [];
  for (const region of regions) {
    const last = stretches[stretches.length - 1];
    const lastEnd = last ? last.end : null;
    const crosses = last && memoryAt(region.start) !== memoryAt(last.start);
    if (last && region.start - lastEnd < BigInt(MAP.SPLIT) && !crosses) {
      last.regions.push(region);
      if (region.end > last.end) last.end = region.end;
    } else {
      stretches.push({ start: region.start, end: region.end, regions: [region] });
    }
  }
  // On a board, each memory is drawn whole: the part of it that no stretch uses is a break too.
  const bounds = [];
  for (const memory of trace["address map"].memories) {
    const start = address(memory.address);
    bounds.push(start, start + BigInt(memory.size));
  }
  const pieces = [];
  for (const [i, stretch] of stretches.entries()) {
    pieces.push({ kind: "stretch", ...stretch, index: i });
    const next = stretches[i + 1];
    const to = next ? next.start : null;
    let from = stretch.end;
    const cuts = bounds.filter((b) => b > from && (to === null || b < to)).sort((a, b) => (a < b ? -1 : 1));
    if (to === null) {
      // Above the last stretch: the rest of its memory, if it has one.
      const memory = memoryAt(stretch.end - 1n);
      if (memory && address(memory.address) + BigInt(memory.size) > from) cuts.splice(0, cuts.length, address(memory.address) + BigInt(memory.size));
      else cuts.length = 0;
    } else {
      cuts.push(to);
    }
    for (const cut of cuts) {
      if (cut > from) pieces.push({ kind: "gap", start: from, end: cut, memory: memoryAt(from) });
      from = cut;
    }
  }
  if (stretches.length) {
    const memory = memoryAt(stretches[0].start);
    if (memory && address(memory.address) < stretches[0].start) {
      pieces.unshift({ kind: "gap", start: address(memory.address), end: stretches[0].start, memory });
    }
  }
  return pieces.reverse();
}

// A stretch's blocks and the unused bytes between them, from the top down, each with its height.
function layStretch(stretch) {
  const items = [];
  let at = stretch.start;
  for (const region of stretch.regions) {
    if (region.start > at) items.push({ kind: "inner", start: at, end: region.start });
    if (region.end > at || region.start === region.end) items.push({ kind: "block", region, start: region.start < at ? at : region.start, end: region.end > at ? region.end : at });
    if (region.end > at) at = region.end;
  }
  const bytes = (item) => Number(item.end - item.start);
  const blocks = items.filter((i) => i.kind === "block");
  // One scale for the whole stretch; a breakable block that would tower over the rest at that
  // scale is broken, and the scale taken again from the others.
  let scale = 0;
  for (let round = 0; round < 4; round++) {
    const counted = items.filter((i) => !i.broken);
    const total = counted.reduce((sum, i) => sum + bytes(i), 0);
    const height = blocks.length > 1 ? MAP.STRETCH : MAP.SINGLE;
    scale = total ? Math.min(MAP.MAX_SCALE, height / total) : MAP.MAX_SCALE;
    let changed = false;
    for (const item of blocks) {
      if (!item.broken && item.region.breakable && blocks.length > 1 && bytes(item) * scale > MAP.BIG) { item.broken = true; changed = true; }
    }
    if (!changed) break;
  }
  for (const item of items) {
    const exact = bytes(item) * scale;
    if (item.kind === "inner") { item.height = exact; item.drawn = "scale"; continue; }
    if (item.broken) { item.height = MAP.BROKEN; item.drawn = "broken"; }
    // (The loader's tables, several sections in one block, take two lines: their names, and
    // how many they are.)
    else if (exact < (item.region.sections && item.region.sections.length > 1 ? 2 * MAP.MIN : MAP.MIN)) {
      item.height = item.region.sections && item.region.sections.length > 1 ? 2 * MAP.MIN : MAP.MIN;
      item.drawn = "min";
    }
    else { item.height = exact; item.drawn = "scale"; }
  }
  return { items: items.reverse(), scale };
}

function drawMap(current) {
  const box = document.getElementById("map");
  box.replaceChildren();
  const notes = document.getElementById("map-notes");
  if (!trace["address map"] || !current.stack.length) {
    notes.textContent = current.stack.length ? "" : "The program has ended: it has no stack any more.";
    return;
  }
  const svg = svgElement("svg", { id: "map-picture", role: "img" });
  const measure = svgElement("svg", { id: "measure", width: 10, height: 10, style: "position:absolute;visibility:hidden" });
  box.append(measure);
  const regions = regionsOf(current);
  const pieces = piecesOf(regions);
  const markers = markersOf(current, regions);
  const blockLeft = MAP.AXIS;
  const blockRight = blockLeft + MAP.BLOCK;
  const labelLeft = blockRight + MAP.BAR + MAP.LEADER;
  const parts = [];   // [svg node] in drawing order
  const axis = [];    // [{y, text}] the addresses, at the boundaries
  const placed = new Map(); // region key -> {top, bottom, start, end}
  let y = MAP.TOP;

  const axisAt = (yy, where) => axis.push({ y: yy, text: hex(where) });
  for (const piece of pieces) {
    if (piece.kind === "gap") {
      const g = svgElement("g", { class: "gap", "data-bytes": String(piece.end - piece.start), "data-start": hex(piece.start) });
      const h = MAP.GAP;
      const zig = `M ${blockLeft} ${y + 6} l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 H ${blockRight}`;
      const zag = `M ${blockLeft} ${y + h - 4} l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 l 12 -5 l 12 5 H ${blockRight}`;
      g.append(svgElement("path", { d: zig, class: "break" }), svgElement("path", { d: zag, class: "break" }));
      const what = piece.memory ? `unused ${piece.memory.name}` : trace["address map"].memories.length ? "no memory here" : "gap";
      g.append(svgElement("text", { x: blockLeft + MAP.BLOCK / 2, y: y + h / 2 + 4, "text-anchor": "middle", class: "gap-text" }, `\u22ee ${what}: ${sizeText(piece.end - piece.start)} \u22ee`));
      parts.push(g);
      y += h;
      axisAt(y, piece.start);
      continue;
    }
    const laid = layStretch(piece);
    const g = svgElement("g", { class: "stretch", "data-stretch": piece.index, "data-scale": laid.scale });
    axisAt(y, piece.end);
    for (const item of laid.items) {
      const top = y;
      y += item.height;
      if (item.kind === "inner") continue;
      const region = item.region;
      placed.set(region.key, { top, bottom: y, start: item.start, end: item.end });
      const block = svgElement("g", { class: `region ${region.kind}`, "data-region": region.key, "data-bytes": String(item.end - item.start), "data-drawn": item.drawn, "data-sections": (region.sections || []).join(" ") });
      block.append(svgElement("rect", { x: blockLeft, y: top, width: MAP.BLOCK, height: Math.max(item.height, 0.5), class: `region-box ${region.kind}` }));
      if (item.drawn === "broken") {
        const mid = top + item.height / 2;
        block.append(svgElement("path", { d: `M ${blockLeft - 3} ${mid - 2} l 20 -5 l 20 10 l 20 -10 l 20 10 l 20 -10 l 20 10 l 20 -10 l 20 10 l 20 -10 l 20 10 l 20 -10 l 20 4 H ${blockRight + 3}`, class: "break" }));
      }
      const name = region.kind === "frame" ? `${region.name}'s frame` : region.name;
      const size = sizeText(item.end - item.start);
      const detail = region.detail ? `${region.detail}: ${size}` : size;
      const lines = item.height >= 2 * MAP.MIN - 0.5 ? [name, item.drawn === "broken" ? `${detail}, drawn with a break` : detail] : [`${name}  ${detail}`];
      const fits = lines.every((line) => textWidth(line, "block-text") <= MAP.BLOCK - 8);
      const shownLines = fits ? lines : [fitting([`${name}  ${size}`, `${name.slice(0, 24)}\u2026 ${size}`, `${name.slice(0, 12)}\u2026 ${size}`, size], MAP.BLOCK - 4, "block-text")];
      const first = item.drawn === "broken" ? top + 13 : top + item.height / 2 - (shownLines.length - 1) * 7 + 4;
      shownLines.forEach((line, i) => {
        const yy = item.drawn === "broken" && i === 1 ? y - 5 : first + i * 14;
        block.append(svgElement("text", { x: blockLeft + 6, y: yy, class: "block-text" }, line));
      });
      block.append(svgElement("title", {}, `${name}: ${hex(item.start)}\u2013${hex(item.end)}, ${item.end - item.start} bytes`));
      g.append(block);
      axisAt(y, item.start);
    }
    parts.push(g);
  }
  const height = y;

  // The addresses on the axis, each at its boundary; one too near the last is left out.
  const axisGroup = svgElement("g", { class: "axis" });
  let lastY = -Infinity;
  const shownAxis = [];
  for (const a of axis.sort((p, q) => p.y - q.y)) {
    if (a.y - lastY < 12 && shownAxis.length) continue;
    shownAxis.push(a);
    lastY = a.y;
  }
  for (const a of shownAxis) {
    axisGroup.append(svgElement("text", { x: MAP.AXIS - 6, y: Math.max(a.y + 4, 10), "text-anchor": "end", class: "address" }, a.text));
    axisGroup.append(svgElement("line", { x1: MAP.AXIS - 4, x2: MAP.AXIS, y1: a.y, y2: a.y, class: "tick" }));
  }

  // The markers: a bar beside the block, as high as the bytes (a few pixels at least), and a
  // label, moved down or up where two would meet.
  const marks = [];
  const yOf = (p, where) => {
    const span = Number(p.end - p.start);
    const share = span > 0 ? Math.min(1, Math.max(0, Number(where - p.start) / span)) : 0;
    return p.bottom - share * (p.bottom - p.top);
  };
  for (const marker of markers) {
    const p = placed.get(marker.region.key);
    if (!p) continue;
    let low = yOf(p, marker.start);
    let high = marker.end > marker.start ? yOf(p, marker.end) : low;
    if (low - high < 3) {
      const mid = (low + high) / 2;
      high = Math.max(p.top, mid - 1.5);
      low = Math.min(p.bottom, high + 3);
      high = low - 3;
    }
    marks.push({ marker, low, high, want: (low + high) / 2 });
  }
  marks.sort((a, b) => a.want - b.want || a.marker.label.localeCompare(b.marker.label));
  let next = -Infinity;
  for (const mark of marks) {
    mark.labelY = Math.max(mark.want, next + MAP.LINE, 8);
    next = mark.labelY;
  }
  const overflow = next + 6 - height;
  if (overflow > 0) {
    let limit = height - 6;
    for (const mark of marks.slice().reverse()) {
      if (mark.labelY <= limit) break;
      mark.labelY = limit;
      limit -= MAP.LINE;
    }
  }
  const markerGroup = svgElement("g", { class: "markers" });
  let labelsRight = labelLeft;
  for (const mark of marks) {
    const g = svgElement("g", { class: `marker ${mark.marker.kind}`, "data-var": mark.marker.key, "data-region": mark.marker.region.key });
    g.append(svgElement("rect", { x: blockRight, y: mark.high, width: MAP.BAR, height: mark.low - mark.high, class: `marker-bar ${mark.marker.kind}` }));
    g.append(svgElement("path", { d: `M ${blockRight + MAP.BAR} ${mark.want} L ${labelLeft - 3} ${mark.labelY}`, class: "leader" }));
    g.append(svgElement("text", { x: labelLeft, y: mark.labelY + 4, class: `marker-text ${mark.marker.kind}` }, mark.marker.label));
    labelsRight = Math.max(labelsRight, labelLeft + textWidth(mark.marker.label, `marker-text ${mark.marker.kind}`));
    markerGroup.append(g);
  }

  // On a board, each memory as a bracket on the left of the addresses, named.
  const memoryGroup = svgElement("g", { class: "memories" });
  let left = 0;
  if (trace["address map"].memories.length) {
    left = 86;
    for (const memory of trace["address map"].memories) {
      const start = address(memory.address);
      const end = start + BigInt(memory.size);
      // Its top and bottom: the boundaries drawn at its end and its start.
      const ys = axis.filter((a) => BigInt(a.text) === start || BigInt(a.text) === end).map((a) => a.y);
      if (ys.length < 2) continue;
      const top = Math.min(...ys);
      const bottom = Math.max(...ys);
      const g = svgElement("g", { class: "memory", "data-memory": memory.name });
      g.append(svgElement("path", { d: `M -8 ${top + 1} H -14 V ${bottom - 1} H -8`, class: "bracket" }));
      const mid = (top + bottom) / 2;
      g.append(svgElement("text", { x: -20, y: mid - 2, "text-anchor": "end", class: "memory-text" }, memory.name));
      g.append(svgElement("text", { x: -20, y: mid + 12, "text-anchor": "end", class: "memory-size" }, sizeText(memory.size)));
      memoryGroup.append(g);
    }
  }
  const width = Math.ceil(labelsRight) + 8 + left;
  svg.setAttribute("width", width);
  svg.setAttribute("height", height + 8);
  svg.setAttribute("viewBox", `${-left} 0 ${width} ${height + 8}`);
  svg.append(memoryGroup, axisGroup, ...parts, markerGroup);
  measure.remove();
  measurer = null;
  box.append(svg);
  showMapNotes(current, regions, markers);
}

// What a reader would otherwise misread on the map, in words beneath it.
function showMapNotes(current, regions, markers) {
  const layout = trace["address map"];
  const notes = [];
  const note = (key, text) => notes.push(element("p", { class: "note", "data-note": key }, text));
  const sp = address(current["stack pointer"]);
  const top = address(layout["stack top"].address);
  const hosted = !layout.memories.length;
  note("scale", `Higher addresses are drawn above lower ones. Each stretch of memory in use is drawn to scale; a zigzag is a gap between two stretches, its size written in it: addresses that none of the program's sections, frames or heap take${hosted ? " (the system may keep a few pages of its own there)" : ""}. A block too small to hold its name at that scale is drawn a little higher than its size, and one too big with a break: both with their size written.`);
  const stackSection = layout.sections.find((s) => s.name === ".stack");
  if (stackSection) {
    const start = address(stackSection.address);
    const end = start + BigInt(stackSection.size);
    if (!(sp >= start && sp < end)) {
      const bss = layout.sections.find((s) => s.name === ".bss");
      const after = bss && start - (address(bss.address) + BigInt(bss.size)) < 16n ? ", right after .bss" : "";
      const memory = memoryAt(top - 1n);
      note("stack-section", `The section .stack (${stackSection.size} bytes at ${hex(start)}${after}) holds no stack: the linker script only reserves that much room there, so that linking fails if a stack of that size does not fit${memory ? ` in ${memory.name}` : ""}. The stack itself starts at the top${memory ? ` of ${memory.name}` : ""} (${hex(top)}, the linker's ${layout["stack top"].symbol || "__stack"}) and grows down: the stack pointer is there, at ${hex(sp)}.`);
    }
  }
  const heap = regions.find((r) => r.kind === "heap");
  if (heap && !markers.some((m) => m.region === heap)) {
    note("heap", `The heap (${hex(heap.start)} to the program break, ${hex(heap.end)}, which gdb reads from the C library's __curbrk) is the C library's own: no variable of the lesson lives there.`);
  }
  for (const marker of markers) {
    if (marker.kind !== "variable" || marker.region.kind !== "frame") continue;
    const [id, name] = marker.key.split(":");
    const frame = current.stack.find((f) => String(f.id) === id);
    if (frame && marker.region.frame !== frame) {
      note("argument", `${frame.function}()'s ${name} is passed on the stack: ${marker.region.name} puts it at the bottom of its own frame, where ${frame.function}() finds it just above its return address.`);
    }
  }
  const redzone = regions.find((r) => r.kind === "redzone");
  if (redzone) {
    note("red-zone", `${redzone.frame.function}() keeps ${redzone.frame.variables.filter((v) => v.address && address(v.address) < redzone.end && address(v.address) >= redzone.start).map((v) => v.name).join(", ")} below the stack pointer: a function that calls no other may use the bytes there (the red zone of this target's calling convention), so it moves the stack pointer no further.`);
  }
  const inRegisters = [];
  for (const { variable, frame } of variablesOf(current)) {
    if (!variable.address) inRegisters.push(`${frame ? `${frame.function}()'s ` : ""}${variable.name}${variable.where === "optimized out" ? " (optimized out)" : ""}`);
  }
  if (inRegisters.length) note("registers", `Not in memory at this step, so not on the map: ${inRegisters.join(", ")}: the compiler keeps ${inRegisters.length === 1 ? "it" : "them"} in registers.`);
  if (layout.libraries.length) note("libraries", `The shared libraries (${layout.libraries.map((l) => l.name).join(", ")}) are loaded when the program starts: each is drawn as one block.`);
  if (hosted) note("addresses", "These are the addresses of the run that gdb made, which turns the randomisation of the address space off: run outside gdb, the program finds its image, libraries, heap and stack elsewhere each time (the course's README says why).");
  document.getElementById("map-notes").replaceChildren(...notes);
}

// ---- Moving between steps and targets ----

function show() {
  const current = step();
  const slider = document.getElementById("slider");
  slider.max = String(trace.steps.length - 1);
  slider.value = String(stepIndex);
  document.getElementById("position").textContent = `Step ${stepIndex + 1} of ${trace.steps.length}`;
  document.getElementById("previous").disabled = stepIndex === 0;
  document.getElementById("next").disabled = stepIndex === trace.steps.length - 1;
  document.body.dataset.step = String(stepIndex);
  document.body.dataset.target = trace.target.name;
  showSource(current);
  showStack(current);
  showOutput(current);
  showTable(current);
  showChanges(current);
  drawMemory(current);
  drawMap(current);
}

function go(index) {
  stepIndex = Math.max(0, Math.min(trace.steps.length - 1, index));
  show();
  if (switchNote) {
    document.getElementById("where").append(" ", element("span", { id: "switch-note" }, switchNote));
    switchNote = "";
  }
}

// The same moment on another target: the step at the same line, reached as often as here. A
// build optimised for size may never stop at that line (it merges lines): then the last line
// before it at which both stop, and a note that says so.
function occurrence(steps, index) {
  const here = steps[index];
  return steps.slice(0, index + 1).filter((s) => s.file === here.file && s.line === here.line).length;
}

function find(steps, file, line, count) {
  let seen = 0;
  for (const [i, s] of steps.entries()) {
    if (s.file === file && s.line === line && ++seen === count) return i;
  }
  return -1;
}

let switchNote = "";
function switchTarget(index) {
  const from = trace;
  const to = walkData.traces[index];
  let found = -1;
  let back = stepIndex;
  for (; back >= 0 && found < 0; back--) {
    const s = from.steps[back];
    found = s.line ? find(to.steps, s.file, s.line, occurrence(from.steps, back)) : to.steps.length - 1;
  }
  back++;
  switchNote = found >= 0 && back !== stepIndex
    ? `${to.target.name} never stops at line ${from.steps[stepIndex].line} here (its build merges lines): this is the last line before it at which both stop.`
    : "";
  document.body.dataset.switched = switchNote ? "nearest" : "same";
  trace = to;
  for (const label of document.querySelectorAll("#targets label")) {
    label.classList.toggle("chosen", label.dataset.index === String(index));
  }
  go(found >= 0 ? found : 0);
}

function setUp() {
  document.getElementById("program").textContent = walkData.program;
  document.getElementById("lesson").textContent = `(${walkData.lesson})`;
  const targets = document.getElementById("targets");
  for (const [i, t] of walkData.traces.entries()) {
    const label = element("label", { "data-index": i, class: i === 0 ? "chosen" : "" });
    const radio = element("input", { type: "radio", name: "target", value: t.target.name, "data-index": i });
    if (i === 0) radio.checked = true;
    radio.addEventListener("change", () => switchTarget(i));
    label.append(radio, `${t.target.name}: ${t.target["pointer size"]}-byte pointers`);
    targets.append(label);
  }
  document.getElementById("previous").addEventListener("click", () => go(stepIndex - 1));
  document.getElementById("next").addEventListener("click", () => go(stepIndex + 1));
  document.getElementById("slider").addEventListener("input", (event) => go(Number(event.target.value)));
  document.addEventListener("keydown", (event) => {
    // The slider moves itself with the arrow keys (and says so through "input").
    if (event.target.id === "slider" || event.target.type === "radio") return;
    if (event.key === "ArrowRight") go(stepIndex + 1);
    else if (event.key === "ArrowLeft") go(stepIndex - 1);
    else if (event.key === "Home") go(0);
    else if (event.key === "End") go(trace.steps.length - 1);
    else return;
    event.preventDefault();
  });
  const start = Number(new URLSearchParams(location.search).get("step"));
  go(Number.isInteger(start) && start > 0 ? start - 1 : 0);
}

setUp();
