// The memory walk's page, its shared part: the recorded data, and the small helpers that the
// panels, the memory picture, the map and the navigation all use. Plain JavaScript, no library:
// each of the page's files is a module that imports what it uses of the others by name, and
// page-main.js starts the page (make_page.py joins them into the one page).
//
// The data (the "walk-data" script in the page) holds one trace per target: the steps that gdb
// recorded, each with its source line, call stack, variables (name, type, address, bytes, value
// of each part) and how much output the program had written.

export const walkData = JSON.parse(document.getElementById("walk-data").textContent);
// Every trace on a page walked the same input, which the page holds once (it may be megabytes).
for (const t of walkData.traces) if (!("input text" in t)) t["input text"] = walkData["input text"];

// Whether the walk shows an optimised build (the trace's build, from the compiler's own record of
// its flags): the course's walks show the build a debugger shows, without optimisation (-O0).
export function optimised(t) {
  return Boolean(t.build) && t.build.optimisation !== "-O0";
}

// Which build the walk shows, in a few words (the memory picture's legend names it).
export function buildWords(t) {
  return optimised(t) ? `an optimised build (${t.build.optimisation}), whose variables may live in registers`
    : "the unoptimised build (-O0) that a debugger shows";
}
const SVG = "http://www.w3.org/2000/svg";

// A function that the recorder found no name for (gdb's name for it began with its namespace in
// parentheses, "(anonymous namespace)::openStreams()", which the recorder cuts at the first
// parenthesis) is named by its address, and so is every function pointer's value that points
// at it: a student sees an address rather than an empty name.
for (const t of walkData.traces) {
  const nameless = new Set();
  for (const fn of Object.values(t.functions)) {
    if (!fn.name) { fn.name = `the function at ${fn.address}`; fn.nameless = true; nameless.add(fn.address); }
  }
  if (!nameless.size) continue;
  for (const step of t.steps) {
    for (const variable of [...step.stack.flatMap((frame) => frame.variables), ...step.globals]) {
      for (const [path, target] of Object.entries(variable.pointers)) {
        if (target.function && nameless.has(target.function) && variable.leaves[path] === "") variable.leaves[path] = target.address;
      }
    }
  }
}

export function stepOf(t, index) {
  return t.steps[index];
}

// A function as the page names it: calc::sum(), or the function at 0x800007c.
export function functionTitle(fn) {
  return fn.nameless ? fn.name : `${fn.name}()`;
}

// ---- Building the page ----

export function element(tag, attributes, text) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes || {})) node.setAttribute(name, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

export function svgElement(tag, attributes, text) {
  const node = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes || {})) node.setAttribute(name, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

// Addresses are kept as text ("0x7ffe..."): a 64-bit address does not always fit a JavaScript
// number, so arithmetic on them uses BigInt.
export function address(text) {
  return text === null || text === undefined ? null : BigInt(text);
}

export function hex(n) {
  return `0x${BigInt(n).toString(16)}`;
}

export function hexBytes(hexText) {
  const bytes = [];
  for (let i = 0; i < hexText.length; i += 2) bytes.push(hexText.substr(i, 2));
  return bytes;
}

// A size as a reader takes it in: bytes up to a KiB, then KiB, MiB, GiB, TiB with a decimal.
export function sizeText(bytes) {
  const n = BigInt(bytes);
  if (n < 1024n) return `${n} B`;
  const units = ["KiB", "MiB", "GiB", "TiB", "PiB", "EiB"];
  let unit = 0;
  let scaled = Number(n) / 1024;
  while (scaled >= 1024 && unit < units.length - 1) { scaled /= 1024; unit++; }
  return `${scaled.toFixed(1)} ${units[unit]}`;
}

// Text as C writes it, in double quotes, so that an empty string shows as "" and a newline as \n.
export function quoted(text) {
  return `"${text.replace(/\\/g, "\\\\").replace(/"/g, "\\\"").replace(/\n/g, "\\n").replace(/\r/g, "\\r").replace(/\t/g, "\\t")}"`;
}

// ---- The recorded variables ----

// The leaves of a layout (the parts that hold one value each), in address order, as the recorder
// lists them: the one definition of a variable's leaves, which its "leaves" and "pointers" and
// its bytes' changes are told by.
export function leavesOf(t, layoutName) {
  return t.layouts[layoutName].leaves;
}

// A leaf that holds a number (or an address) over more than one byte: its bytes' order matters.
export function numberLeaf(leaf) {
  return leaf.size > 1 && ["integer", "enum", "pointer", "function pointer", "float", "bool"].includes(leaf.kind);
}

// How a target lays out a number's bytes, in a beginner's words.
export function byteOrderWords(t) {
  return t.target["byte order"] === "big"
    ? "big-endian: a number's most significant byte first"
    : "little-endian: a number's least significant byte first";
}

function isScalar(t, variable) {
  const layout = t.layouts[variable.layout];
  return layout.kind !== "array" && layout.kind !== "record";
}

// What the table shows as a variable's value: a scalar as the picture shows it (numbers in
// decimal, pointers in hex, a function pointer by name), anything bigger as gdb prints it.
export function shownValue(t, variable) {
  if (variable.where === "optimized out") return variable.value;
  return isScalar(t, variable) ? variable.leaves[""] : variable.value;
}

// A leaf's name within its variable: dest[3], student[2].age, sensor1.cb.
export function partName(variable, path) {
  return variable.name + path.replace(/^(?=[^.[])/, ".");
}

// A frame's key that is the same on every target: its function and how many calls of it are on
// the stack, this one included (the frames' ids are each trace's own).
export function frameKey(current, frame) {
  // (Counted from the outermost frame that gdb sees, among the calls of the same function: where
  // an optimised build hides a function's callers from gdb at a line, the key stays the same.)
  const outer = current.stack.slice(current.stack.indexOf(frame));
  return `${frame.function}#${outer.filter((f) => f.function === frame.function).length}`;
}

// Every variable of the step, with where it belongs: [{variable, frame (or null), owner}].
export function variablesOf(current) {
  const found = [];
  for (const frame of current.stack) {
    for (const variable of frame.variables) found.push({ variable, frame, owner: frame.function });
  }
  for (const variable of current.globals) found.push({ variable, frame: null, owner: "static storage" });
  return found;
}

// The same variable as the recorder last saw it before this step: the same name at the same
// address in the same call of the same function, or the same global. (An optimised build may
// drop a variable for a few lines: its bytes changed since the step that last showed it, as the
// recorder compares them.)
export function before(t, index, variable, frameId) {
  for (let i = index - 1; i >= 0; i--) {
    const previous = t.steps[i];
    const places = frameId === null ? [previous.globals]
      : previous.stack.filter((frame) => frame.id === frameId).map((frame) => frame.variables);
    for (const variables of places) {
      const found = variables.find((v) => v.name === variable.name && v.address === variable.address);
      if (found && found.where !== "optimized out") return found;
    }
  }
  return null;
}

// ---- Measuring text as this browser draws it ----

// The pictures are laid out before they are drawn: their texts are measured in a hidden SVG of
// the pictures' own class ("memory-art", "map-art"), which gives it their fonts (page.css). The
// map may be measured while the memory's measures are still wanted: each stop goes back to the
// measures started before it (the hidden pictures in use, the one measured in last).
const measuring = [];

export function startMeasuring(art) {
  const measureBox = svgElement("svg", { class: `measure ${art}`, width: 10, height: 10, "aria-hidden": "true", style: "position:absolute;left:0;top:0;visibility:hidden" });
  document.body.append(measureBox);
  const measurer = svgElement("text", { x: 0, y: 20 });
  measureBox.append(measurer);
  measuring.push({ measureBox, measurer });
}

export function stopMeasuring() {
  const done = measuring.pop();
  if (done) done.measureBox.remove();
}

// Each text measured once: a measure makes the browser lay the hidden picture out again, and a
// step asks for the same few texts many times.
const widths = new Map();
export function textWidth(text, cls) {
  const { measureBox, measurer } = measuring[measuring.length - 1];
  const key = `${measureBox.getAttribute("class")}|${cls}|${text}`;
  let width = widths.get(key);
  if (width === undefined) {
    measurer.setAttribute("class", cls);
    measurer.textContent = text;
    width = measurer.getComputedTextLength();
    widths.set(key, width);
  }
  return width;
}

// The first of the candidate texts that fits the width, or "".
export function fitting(candidates, width, cls) {
  for (const text of candidates) if (text && textWidth(text, cls) <= width - 4) return text;
  return "";
}

