// The memory walk's page, its memory picture: the step's variables byte by byte, to scale, as a
// hex dump draws them: every byte the same width, a fixed number of bytes a line (16, or fewer
// where the column is narrow), each line led by its offset, addresses growing left to right and
// down the lines; over each part its name (a record's members with their offsets, padding named
// as padding with its size) and its value; an arrow from each pointer to what it points at.
//
// It is made in three steps, so that a side-by-side view can draw two targets alike: the model
// (which rows, which parts: memoryModel), the layout (where everything goes, for a number of bytes
// a line: layoutMemory) and the drawing (renderMemory).
import {
  functionTitle, buildWords, element, svgElement, address, hexBytes, hex, partName, fitting, textWidth,
  numberLeaf, byteOrderWords, frameKey, variablesOf
} from "./page-common.js";

// The picture's measures, in pixels. Every byte is drawn the same width, so a width is a size:
// BYTE_WIDE, or BYTE_NARROW where two pictures side by side would otherwise draw fewer bytes a
// line (a layout says which: its byte).
export const BYTE_WIDE = 20;
export const BYTE_NARROW = 16;
const CELL = 22;             // height of a line of bytes
const LABEL_LINE = 12;       // a line above a part that names it ([3], age +136): one or two
const VALUE_LINE = 15;       // the line above a part with its value
const TRACK = 7;             // distance between two arrows running side by side
const FIRST_TRACK = 11;      // from a line's bottom to the first arrow below it (past the heads)
const LINE_GAP = 3;          // between two lines of one variable
const GAP = 7;               // between two rows
const BAND = 20;             // the height of the band that stands for lines not drawn
const FOLD = 22;             // the height of a row that stands for records not drawn
const OFFSET = 26;           // the width of the offsets that lead a variable's lines
const LABELS_MAX = 160;      // the width of the names, types and addresses, at most
const BIG = 24;              // a part larger than this many bytes has its inner lines left out
const RECORDS = 4;           // an array of more records than this draws only those that matter
export const PER_LINE = [16, 8, 4]; // bytes a line, the widest that fits the column
// Around the picture and its groups.
const MARGIN = 6;            // above the first group's title, and below the last row
const LANES_END = 8;         // right of the outermost lane
const TITLE_LINE = 16;       // a group's title, down to its baseline
const TITLE_GAP = 6;         // from a group's title to its first row
const TITLE_INDENT = 4;      // a group's title, in from the picture's left
// The labels on a row's left, their baselines from the row's top: the name, the type below it
// (or beside it, TYPE_BESIDE_GAP after it, where both fit) and the address below those.
const NAME_BASELINE = 12;
const FUNCTION_NAME_BASELINE = 16; // a function's name, which stands beside its box
const TYPE_BASELINE = 26;
const ADDRESS_BASELINE = 40;
const ADDRESS_HEIGHT = 14;   // an address's text, above its baseline: a row's bytes start no higher
const DESCENT = 5;           // below the last label's baseline, in a row's height
const TYPE_BESIDE_GAP = 8;
const FUNCTION_ROW_LEAST = 24; // a function's row, at least
// The labels' width: at least LABELS_LEAST (less LABEL_PAD where the most is narrower), each
// text in it at most LABEL_TEXT_MAX (a function's name FUNCTION_NAME_MAX) and LABEL_PAD beside
// it; an address whole, ADDRESS_PAD beside it.
const LABELS_LEAST = 120;
const LABEL_TEXT_MAX = 130;
const FUNCTION_NAME_MAX = 110;
const LABEL_PAD = 12;
const ADDRESS_PAD = 8;
const CODE_BOX_PAD = 30;     // a function's box, beyond its text: the text's inset and the break at its end
// The arrows.
const LEFT_LANES = 6;        // left of the lanes on the left, beside their TRACK each
const LANES_GAP = 9;         // from the widest of the bytes, titles and boxes to the first lane on the right
const ARRIVAL_INSET = 6;     // an arrow's head, in from its byte's left edge
const ARRIVAL_SPACING = 9;   // between the heads of arrows into one byte
const CODE_ARRIVAL_SPACING = 8; // between arrows into one function's box, one above another

// ---- The model: the rows to draw ----

// The rows of a step, in groups: the functions that pointers point at, each frame from main in,
// then static storage. A row is a variable, a record of an array of records, a run of records
// left out, or a function. keep: for each array of records (by row key), record indices that
// must be drawn besides those this step needs (a side-by-side view draws the same on both).
export function memoryModel(t, current, keep, quiet) {
  const groups = [];
  for (const frame of current.stack.slice().reverse()) {
    groups.push({
      key: `frame:${frameKey(current, frame)}`, title: `${frame.function}() \u2014 its frame on the stack`,
      rows: frame.variables.flatMap((v) => variableRows(t, current, v, frame, keep, quiet)),
    });
  }
  if (current.globals.length) {
    groups.push({ key: "static", title: "Static storage: the lesson's globals", rows: current.globals.flatMap((v) => variableRows(t, current, v, null, keep, quiet)) });
  }
  for (const group of groups) {
    // Lowest address first, as a hex dump reads: a variable's bytes, an array's records and the
    // variables of a frame all grow from the top down.
    group.rows.sort((a, b) => {
      if (a.sortAddress === null || b.sortAddress === null) return a.sortAddress === null ? 1 : -1;
      return a.sortAddress < b.sortAddress ? -1 : a.sortAddress > b.sortAddress ? 1 : 0;
    });
  }
  if (quiet) for (const group of groups) group.rows = foldQuiet(group, quiet);
  const functions = new Map();
  for (const { variable } of variablesOf(current)) {
    if (variable.where === "optimized out") continue;
    for (const target of Object.values(variable.pointers)) {
      if (target.function && t.functions[target.function]) functions.set(t.functions[target.function].name, t.functions[target.function]);
    }
  }
  if (functions.size) {
    // Code first, above the frames: the arrows into it come up their lanes from the pointers,
    // which keeps them apart from the arrows between the variables.
    groups.unshift({
      key: "code", code: true, title: "Code: the functions that pointers point at",
      rows: [...functions.values()].sort((a, b) => (address(a.address) < address(b.address) ? -1 : 1)).map(functionRow),
    });
  }
  return { trace: t, current, groups: groups.filter((group) => group.rows.length) };
}

// The rows that a step needs drawn where the window is too low for all: those whose bytes
// changed, the pointers whose target is drawn, and what they point at.
export function neededRows(model) {
  const rows = model.groups.flatMap((g) => g.rows).filter((r) => r.variable && !r.fold);
  const needed = new Set();
  const holds = (row, where) => row.address !== null && row.address !== undefined && where >= row.address && where < row.address + BigInt(row.size);
  for (const row of rows) {
    const changed = row.variable.changed.some((o) => o >= row.start && o < row.start + row.size);
    if (changed) needed.add(row.key);
    if (row.variable.where === "optimized out") continue;
    for (const [path, target] of Object.entries(row.variable.pointers)) {
      if (row.prefix && !path.startsWith(row.prefix)) continue;
      if (target.function) { needed.add(row.key); continue; }
      const where = address(target.address);
      const into = rows.find((other) => holds(other, where));
      if (into) { needed.add(row.key); needed.add(into.key); }
    }
  }
  return needed;
}

// A group's rows with those that the step does not need folded into one row that names them.
function foldQuiet(group, needed) {
  // (An array's records are folded by their own rule: those this step needs stay.)
  const quiet = group.rows.filter((row) => !needed.has(row.key) && !row.fold && row.index === undefined);
  if (!quiet.length) return group.rows;
  const names = quiet.map((r) => r.name);
  const bytes = quiet.reduce((sum, r) => sum + r.size, 0);
  // One row for them all, where the first of them was: two targets side by side fold alike.
  const fold = {
    ...quiet[0], fold: true, key: `${group.key}:quiet`, name: names.join(", "), parts: [], prefix: "", size: bytes,
    text: `${names.join(", ")}: ${sizeWords(bytes)}, unchanged at this step`,
    why: "left out of the picture because the window is too low to draw them with what this step is about (the table below lists them)",
  };
  const out = [];
  for (const row of group.rows) {
    if (row === quiet[0]) out.push(fold);
    else if (!quiet.includes(row)) out.push(row);
  }
  return out;
}

// The records (structs) of a layout's tree, outer ones first: what its padding and its members'
// offsets are told by. (Its leaves are the recorder's own list, the layout's "leaves".)
function recordsOf(node, into) {
  if (node.kind === "array") for (const e of node.elements) recordsOf(e, into);
  if (node.kind === "record") {
    into.push(node);
    for (const field of node.fields) recordsOf(field.node, into);
  }
  return into;
}

// The parts of a value's bytes from `from` to `to` (a whole variable, or one record of an array):
// its leaves, as the recorder lists them, and padding, the bytes between them that no member
// uses, split where a record ends. A record's member knows its offset in the innermost record
// that holds it, which its label shows, on its first leaf (an array member's [0]); so does padding.
function partsOf(layout, from, to) {
  const records = recordsOf(layout, []).filter((r) => r.offset < to && r.offset + r.size > from);
  const holder = (offset) => records.filter((r) => offset >= r.offset && offset < r.offset + r.size).pop();
  const leaves = layout.leaves.filter((leaf) => leaf.offset >= from && leaf.offset + leaf.size <= to);
  const parts = [];
  const pad = (start, end) => {
    // (A record's last bytes and its holder's after them: two paddings, each of its record.)
    const cuts = records.map((r) => r.offset + r.size).filter((c) => c > start && c < end).sort((a, b) => a - b);
    for (const cut of [...new Set(cuts), end]) {
      if (cut > start) parts.push({ kind: "padding", offset: start, size: cut - start, member: start - (holder(start) || { offset: from }).offset });
      start = cut;
    }
  };
  let at = from;
  for (const leaf of leaves) {
    if (leaf.offset > at) pad(at, leaf.offset);
    parts.push({ kind: "leaf", offset: leaf.offset, size: leaf.size, path: leaf.path, leaf });
    at = Math.max(at, leaf.offset + leaf.size);
  }
  if (to > at && records.length) pad(at, to);
  // Each member's offset on its first leaf, the innermost record's first.
  for (const record of records.slice().reverse()) {
    for (const field of record.fields) {
      const first = parts.find((p) => p.kind === "leaf" && p.offset >= field.node.offset && p.offset < field.node.offset + Math.max(1, field.node.size));
      if (first && first.member === undefined) first.member = field.node.offset - record.offset;
    }
  }
  return parts;
}

function sizeWords(n) {
  return `${n} byte${n === 1 ? "" : "s"}`;
}

// The records of an array of records that this step needs drawn: the first and the last, those
// whose bytes changed and those that a pointer points into.
function recordsNeeded(current, variable, layout, quiet) {
  // (Where the window is too low, not even the first and the last.)
  const needed = new Set(quiet ? [] : [0, layout.elements.length - 1]);
  const changed = new Set(variable.changed);
  layout.elements.forEach((record, i) => {
    for (let b = record.offset; b < record.offset + record.size; b++) if (changed.has(b)) { needed.add(i); break; }
  });
  const base = address(variable.address);
  if (base !== null) {
    for (const { variable: other } of variablesOf(current)) {
      if (other.where === "optimized out") continue;
      for (const target of Object.values(other.pointers)) {
        if (target.function) continue;
        const offset = Number(address(target.address) - base);
        const i = layout.elements.findIndex((r) => offset >= r.offset && offset < r.offset + r.size);
        if (i >= 0) needed.add(i);
      }
    }
  }
  return needed;
}

// A variable's rows: one, or one for each record of an array of records (runs of records that
// the step does not need folded into one row that says how many and how big).
function variableRows(t, current, variable, frame, keep, quiet) {
  const layout = t.layouts[variable.layout];
  const base = address(variable.address);
  const owner = frame ? frameKey(current, frame) : "global";
  const key = `${owner}:${variable.name}`;
  const common = { variable, frame, owner: frame ? frame.id : "global", varKey: key };
  if (variable.where !== "optimized out" && layout.kind === "array" && layout.elements.length && layout.elements[0].kind === "record") {
    const records = layout.elements;
    const needed = records.length > RECORDS || quiet ? recordsNeeded(current, variable, layout, quiet) : new Set(records.keys());
    for (const i of (keep && keep.get(key)) || []) needed.add(i);
    const rows = [];
    for (let i = 0; i < records.length; i++) {
      const record = records[i];
      const at = base === null ? null : base + BigInt(record.offset);
      if (!needed.has(i)) {
        let j = i;
        while (j + 1 < records.length && !needed.has(j + 1)) j++;
        const size = records[j].offset + records[j].size - record.offset;
        rows.push({
          ...common, fold: true, key: `${key}[${i}-${j}]`, name: `${variable.name}[${i}]${j > i ? `\u2013[${j}]` : ""}`,
          text: `${variable.name}[${i}]${j > i ? `\u2013[${j}]` : ""}: ${j - i + 1} record${j > i ? "s" : ""}, ${sizeWords(size)}, not drawn`,
          why: `this step changes nothing in ${j > i ? "them" : "it"} and no pointer points there`,
          address: at, sortAddress: at, start: record.offset, size, parts: [], prefix: "",
        });
        i = j;
        continue;
      }
      rows.push({
        ...common, key: `${key}[${i}]`, name: `${variable.name}[${i}]`, index: i,
        type: `${variable.type.replace(/\s*\[\d+\]$/, "")}, ${sizeWords(record.size)}`,
        address: at, sortAddress: at, start: record.offset, size: record.size, parts: partsOf(layout, record.offset, record.offset + record.size), prefix: `[${i}]`,
      });
    }
    return rows;
  }
  return [{
    ...common, key, name: variable.name,
    type: `${variable.type}, ${sizeWords(variable.size)}`,
    address: base, sortAddress: base, start: 0, size: variable.size, prefix: "",
    // A variable that the optimiser has dropped at this line has no bytes to draw.
    parts: variable.where === "optimized out" || variable.bytes === "" ? [] : partsOf(layout, 0, variable.size),
  }];
}

function functionRow(fn) {
  return {
    key: `function:${fn.name}`, variable: null, frame: null, name: functionTitle(fn), function: fn,
    type: "code", address: address(fn.address), sortAddress: address(fn.address), start: 0, size: fn.size,
    parts: [{ kind: "code", offset: 0, size: fn.size }], prefix: "",
  };
}

// A row's address as its label shows it, within `width`: where it lies in no memory, shorter.
function addressShown(row, width) {
  const full = addressOf(row);
  return full === "(optimized out here)" && textWidth(full, "address") > width - 8 ? "(optimized out)" : full;
}

// Where a row lies: its address, or why it has none.
function addressOf(row) {
  if (row.address !== null && row.address !== undefined) return hex(row.address);
  if (row.variable && row.variable.where === "optimized out") return "(optimized out here)";
  return "(in a register)";
}

// ---- The layout ----

// A byte as the switch asks: two hex digits, a decimal number, or a character (\0 for a zero,
// a middle dot for a byte that is no printable character).
function byteText(hexText, how) {
  const n = parseInt(hexText, 16);
  if (how === "decimal") return String(n);
  if (how === "char") {
    if (n === 0) return "\\0";
    if (n === 10) return "\\n";
    if (n === 9) return "\\t";
    return n >= 32 && n < 127 ? String.fromCharCode(n) : "\u00b7";
  }
  return hexText;
}

function partLabels(part, row) {
  if (part.kind === "padding") return [`padding, ${sizeWords(part.size)}`, `padding ${part.size}`, `pad ${part.size}`];
  if (part.kind === "code") return [];
  // The part's name within its row: [3] of an array, age of a record (with its offset).
  const name = part.path.slice(row.prefix.length).replace(/^\./, "");
  // (A member's label always says its offset: where it does not fit over its bytes, it reaches
  // over its neighbours'.)
  if (part.member !== undefined) {
    const withOffset = [`${name} (offset ${part.member})`, `${name} +${part.member}`];
    return part.size > BIG ? [...withOffset.map((n) => `${n}: ${sizeWords(part.size)}`), ...withOffset] : withOffset;
  }
  return part.size > BIG ? [`${name}: ${sizeWords(part.size)}`, name] : [name];
}

function partValues(part, row) {
  if (part.kind === "code") return [`${sizeWords(part.size)} of code`, sizeWords(part.size)];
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

// The lines of a row, perLine bytes each from the row's start: a line wholly inside a part too
// big to draw (a name of 128 bytes) is left out, and a run of such lines is one band that says
// how many bytes it leaves out.
function linesOf(row, perLine) {
  if (row.fold) return [{ row, fold: true, from: row.start, to: row.start + row.size }];
  if (row.function) return [{ row, code: true, from: 0, to: row.size }];
  if (!row.parts.length) return [{ row, empty: true, from: row.start, to: row.start }];
  const count = Math.max(1, Math.ceil(row.size / perLine));
  const big = row.parts.filter((p) => p.size > BIG);
  const lineOf = (offset) => Math.floor((offset - row.start) / perLine);
  const lines = [];
  for (let l = 0; l < count; l++) {
    const from = row.start + l * perLine;
    const to = Math.min(from + perLine, row.start + row.size);
    const inside = big.find((p) => lineOf(p.offset) < l && l < lineOf(p.offset + p.size - 1));
    const last = lines[lines.length - 1];
    if (inside && last && last.band && last.part === inside) { last.to = to; continue; }
    if (inside) { lines.push({ row, band: true, part: inside, from, to }); continue; }
    lines.push({ row, from, to, segments: [] });
  }
  for (const line of lines.filter((l) => l.segments)) {
    for (const part of row.parts) {
      const from = Math.max(part.offset, line.from);
      const to = Math.min(part.offset + part.size, line.to);
      if (from < to) line.segments.push({ part, from, to, first: from === part.offset });
    }
  }
  return lines;
}

// Where every row, line, part and arrow goes, for perLine bytes a line. options.labelWidth and
// options.heights (row key -> height) make two pictures alike: the same width of labels, each
// row at least as high as the other picture's; options.byte is the width of a byte
// (BYTE_NARROW where two pictures side by side would otherwise draw fewer bytes a line).
export function layoutMemory(model, perLine, options) {
  const opts = options || {};
  const byte = opts.byte || BYTE_WIDE;
  orderCode(model, perLine, opts.codeOrder);
  const rows = model.groups.flatMap((group) => group.rows);
  // (opts.labelsMax: narrower, where two pictures side by side would otherwise draw fewer bytes
  // a line; an address is never shortened.)
  const labelWidth = opts.labelWidth || labelsWidth(rows, opts.labelsMax || LABELS_MAX);
  for (const row of rows) layRowLabels(row, labelWidth, perLine, opts.narrow);
  const lines = rows.flatMap((row) => row.lines);
  const arrows = arrowsOf(model, rows, lines, perLine);
  const { rightSide, leftSide } = arrowSides(arrows);
  const left = leftSide.length ? LEFT_LANES + leftSide.length * TRACK : 0;
  const cellsLeft = left + labelWidth + OFFSET;
  const cellsRight = cellsLeft + perLine * byte;
  placeSegments(lines, cellsLeft, cellsRight, byte);
  const tracks = arrowTracks(arrows, lines, cellsLeft, byte);
  const { titles, bottom } = stackRows(model, lines, tracks, left, opts.heights);
  const titlesRight = left + TITLE_INDENT + Math.max(0, ...titles.map((title) => textWidth(title.text, title.cls)));
  const codeRight = cellsLeft + Math.max(0, ...rows.filter((r) => r.function).map((r) => r.codeWidth));
  const laneStart = Math.ceil(Math.max(cellsRight, titlesRight, codeRight)) + LANES_GAP;
  laneArrows(arrows, rightSide, leftSide, laneStart, left);
  return {
    model, perLine, rows, lines, arrows, titles, left, labelWidth, cellsLeft, byte,
    width: laneStart + rightSide.length * TRACK + LANES_END, height: bottom + MARGIN,
  };
}

// The functions that pointers point at, in the order that keeps the arrows apart: the target of
// the pointer on the lowest line at the top, of two on one line the left one's above (or the
// order given: the other picture's, side by side).
function orderCode(model, perLine, given) {
  const code = model.groups.find((group) => group.code);
  if (!code) return;
  const order = given || codeOrderOf(model, perLine);
  const rank = (row) => (order.includes(row.key) ? order.indexOf(row.key) : order.length);
  code.rows.sort((a, b) => rank(a) - rank(b));
}

// The labels' width: what the names and addresses need; a long type or a function's long name
// is shortened to fit (in full in its tooltip and in the picture's words).
function labelsWidth(rows, labelsMax) {
  const labelText = (row) => (row.placeholder ? [row.name, row.type] : [row.name, row.type, addressOf(row)]);
  const addresses = Math.max(0, ...rows.filter((r) => !r.fold && !r.placeholder && !r.function).map((row) => textWidth(addressShown(row, labelsMax), "address")));
  const wanted = rows.filter((r) => !r.fold).map((row) => Math.max(
    Math.min(textWidth(row.fullName || row.name, "name"), row.function ? FUNCTION_NAME_MAX : Infinity),
    ...labelText(row).slice(1).map((text) => Math.min(textWidth(text, text === row.type ? "type" : "address"), LABEL_TEXT_MAX))));
  const least = Math.min(LABELS_LEAST, labelsMax - LABEL_PAD);
  return Math.ceil(Math.max(addresses + ADDRESS_PAD, Math.min(labelsMax, Math.max(least, ...wanted) + LABEL_PAD)));
}

// A row's name and type as they fit the labels' width, and its lines.
function layRowLabels(row, labelWidth, perLine, narrow) {
  // A name too long for the labels' width keeps its start and its end (Callback1, Callback2).
  if (!row.fullName) row.fullName = row.name;
  const shorter = [[16, 10], [12, 10], [8, 10], [6, 9], [4, 8], [3, 6]].map(([a, b]) => `${row.fullName.slice(0, a)}\u2026${row.fullName.slice(-b)}`);
  row.name = row.fullName.length <= 12 ? row.fullName : fitting([row.fullName, ...shorter], labelWidth, "name") || shorter[shorter.length - 1];
  row.lines = linesOf(row, perLine);
  if (row.function) {
    // A function's box says where it starts and how big it is; its name (and "code") beside it.
    row.codeText = `${addressOf(row)}: ${sizeWords(row.size)} of code`;
    row.codeWidth = Math.ceil(textWidth(row.codeText, "label")) + CODE_BOX_PAD;
  }
  row.typeShown = row.type ? fitting([row.type, `${row.type.slice(0, 22)}\u2026`, `${row.type.slice(0, 12)}\u2026`], labelWidth, "type") : "";
  // The type beside the name, where both fit on one line.
  row.typeBeside = !row.fold && row.typeShown === row.type && textWidth(row.name, "name") + TYPE_BESIDE_GAP + textWidth(row.type, "type") <= labelWidth - 4
    && !(narrow && narrow.has(row.key));
  if (row.function && !row.typeBeside) row.typeShown = "";
}

// Pointers whose target is drawn: an arrow each, from the pointer's last line to the line that
// holds the byte it points at.
function arrowsOf(model, rows, lines, perLine) {
  const arrows = [];
  for (const row of rows) {
    if (!row.variable || row.fold || row.variable.where === "optimized out") continue;
    for (const part of row.parts) {
      const target = part.kind === "leaf" ? row.variable.pointers[part.path] : null;
      if (!target) continue;
      const fromLine = row.lines.filter((l) => l.segments && l.segments.some((s) => s.part === part)).pop();
      if (!fromLine) continue;
      const place = target.function ? findFunction(rows, model.trace, target.function) : findByte(rows, address(target.address), perLine);
      if (place) arrows.push({ from: lines.indexOf(fromLine), fromLine, part, to: lines.indexOf(place.line), toLine: place.line, toColumn: place.column, path: part.path, row });
    }
  }
  return arrows;
}

// An arrow from one line to another runs up or down a lane beside the lines, on the right;
// on the left where on the right it would have to cross another (their lines interleave).
// Marks each arrow rightward or not, and returns the arrows between lines on each side.
function arrowSides(arrows) {
  const span = (a) => [Math.min(a.from, a.to), Math.max(a.from, a.to)];
  const interleave = (a, b) => {
    const [a1, a2] = span(a);
    const [b1, b2] = span(b);
    return (a1 < b1 && b1 < a2 && a2 < b2) || (b1 < a1 && a1 < b2 && b2 < a2);
  };
  // An arrow that leaves a line where another arrives, both running on the same way from there,
  // crosses it there too on one side: the outer one's track passes the inner one's lane.
  const nestedAtOneEnd = (a, b) => {
    const shared = a.from === b.to ? a.from : a.to === b.from ? a.to : null;
    if (shared === null) return false;
    const far = (arrow) => (arrow.from === shared ? arrow.to : arrow.from) - shared;
    return Math.sign(far(a)) === Math.sign(far(b)) && far(a) !== 0;
  };
  // Two arrows into one line from the same way, the longer in the outer lane: the longer one's
  // track there lies below the shorter one's (its target is further left), so it would cross the
  // shorter one's lane on one side (pointer-step on the ATmega328P, where charPointer has run on
  // into intArr beside intPointer).
  // The same, for two arrows into one line from either side (one from a line above, one from
  // below): the one from above must arrive right of the other, on the track nearer the line.
  const crossAtArrival = (a, b) => {
    if (a.to !== b.to || a.from === b.from) return false;
    if (Math.sign(a.from - a.to) !== Math.sign(b.from - b.to)) {
      const [above, below] = a.from < a.to ? [a, b] : [b, a];
      return above.toColumn < below.toColumn;
    }
    const [longer, shorter] = Math.abs(a.from - a.to) > Math.abs(b.from - b.to) ? [a, b] : [b, a];
    // (From below, the longer one's track there must lie nearer the line, so it arrives right of
    // the shorter one; from above, further from it, and left.)
    return a.from > a.to ? longer.toColumn < shorter.toColumn : longer.toColumn > shorter.toColumn;
  };
  const between = arrows.filter((a) => a.to !== a.from);
  // Two arrows whose lines interleave cross if both run on one side: the arrows are split in
  // two sides so that no two of one side interleave (where that can be), those into a function's
  // box on the right where they may (from there they need no track below the box).
  between.sort((a, b) => (b.toLine.code ? 1 : 0) - (a.toLine.code ? 1 : 0) || (span(a)[1] - span(a)[0]) - (span(b)[1] - span(b)[0]));
  const side = new Map();
  for (const first of between) {
    if (side.has(first)) continue;
    side.set(first, "right");
    const queue = [first];
    while (queue.length) {
      const arrow = queue.shift();
      for (const other of between) {
        if (other === arrow || !(interleave(arrow, other) || nestedAtOneEnd(arrow, other) || crossAtArrival(arrow, other)) || side.has(other)) continue;
        side.set(other, side.get(arrow) === "right" ? "left" : "right");
        queue.push(other);
      }
    }
  }
  const rightSide = between.filter((a) => side.get(a) === "right");
  const leftSide = between.filter((a) => side.get(a) === "left");
  for (const arrow of arrows) arrow.rightward = !leftSide.includes(arrow);
  return { rightSide, leftSide };
}

// Each segment's place in its line; each part's label and value over its first segment.
function placeSegments(lines, cellsLeft, cellsRight, byte) {
  for (const line of lines) {
    line.labelLines = 0;
    if (!line.segments) continue;
    for (const s of line.segments) {
      s.x = cellsLeft + (s.from - line.from) * byte;
      s.width = (s.to - s.from) * byte;
    }
    placeLabels(line, cellsLeft, cellsRight);
  }
}

// Below each line, every arrow that leaves or enters it runs along a track of its own. Nearest
// the line goes the one whose way up or down would otherwise cross the others': of the tracks
// that run right, the part furthest right; of those that run left, the part furthest left.
// Gives each arrow its ends' x and tracks, and returns how many tracks run below each line.
function arrowTracks(arrows, lines, cellsLeft, byte) {
  const ends = lines.map(() => []);
  // Several arrows into one byte arrive side by side, in the order in which none crosses another
  // there (crossAtArrival's rule, for arrows on the right; mirrored on the left): from below
  // first, the shorter of them first, then from above, the longer first.
  const rank = (a) => (a.from > a.to ? Math.abs(a.from - a.to) : 1e6 - Math.abs(a.from - a.to));
  const arrivalOrder = arrows.map((a, i) => ({ a, i })).sort((p, q) => (p.a.to - q.a.to) || (p.a.toColumn - q.a.toColumn)
    || ((rank(p.a) - rank(q.a)) * (p.a.rightward ? 1 : -1)) || (p.i - q.i));
  const arrivalShift = new Map();
  const arrivals = new Map();
  for (const { a } of arrivalOrder) {
    if (a.toLine.code && a.rightward) continue;
    const key = `${a.to}:${a.toColumn}`;
    const shift = arrivals.get(key) || 0;
    arrivals.set(key, shift + 1);
    arrivalShift.set(a, shift);
  }
  for (const arrow of arrows) {
    const last = arrow.fromLine.segments.filter((s) => s.part === arrow.part).pop();
    arrow.x1 = last.x + last.width / 2;
    if (arrow.toLine.code && arrow.rightward) {
      // Into a function's box from its right: no track below it.
      arrow.side = true;
      arrow.x2 = cellsLeft + arrow.toLine.row.codeWidth;
      ends[arrow.from].push({ arrow, side: "fromTrack", x: arrow.x1, rightward: true });
      continue;
    }
    arrow.x2 = cellsLeft + arrow.toColumn * byte + ARRIVAL_INSET + ARRIVAL_SPACING * arrivalShift.get(arrow);
    ends[arrow.from].push({ arrow, side: "fromTrack", x: arrow.x1, rightward: arrow.rightward });
    if (arrow.to !== arrow.from) ends[arrow.to].push({ arrow, side: "toTrack", x: arrow.x2, rightward: arrow.rightward });
  }
  return ends.map((list) => {
    list.sort((a, b) => (a.rightward === b.rightward ? (a.rightward ? b.x - a.x : a.x - b.x) : a.rightward ? -1 : 1));
    list.forEach((end, i) => { end.arrow[end.side] = i; });
    return list.length;
  });
}

// Rows from the top down; a group's title above its rows. Gives each row and line its heights,
// and returns the titles and where the last row ends (with the gap after it).
function stackRows(model, lines, tracks, left, heights) {
  let y = MARGIN;
  const titles = [];
  for (const group of model.groups) {
    y += TITLE_LINE;
    titles.push({ x: left + TITLE_INDENT, y, text: group.title, cls: "group", key: group.key });
    y += TITLE_GAP;
    for (const row of group.rows) {
      row.top = y;
      for (const line of row.lines) {
        line.top = y;
        if (line.fold) { line.cellsTop = y; line.bottom = y + FOLD; }
        else if (line.band) { line.cellsTop = y; line.bottom = y + BAND; }
        else {
          line.cellsTop = y + lineHead(line);
          // The first line's bytes no higher than the address beside them.
          if (line === row.lines[0] && !line.code) line.cellsTop = Math.max(line.cellsTop, row.top + addressBaseline(row) - ADDRESS_HEIGHT);
          if (line.code) line.cellsTop = row.top + 1;
          line.bottom = line.cellsTop + CELL;
        }
        const count = tracks[lines.indexOf(line)];
        y = line.bottom + (count ? FIRST_TRACK + (count - 1) * TRACK + 4 : 0);
        line.end = y;
        if (line !== row.lines[row.lines.length - 1]) y += LINE_GAP;
      }
      // The name and type (on one line where they fit) and the address on the left.
      y = Math.max(y, row.top + (row.fold ? FOLD : row.function ? FUNCTION_ROW_LEAST : addressBaseline(row) + DESCENT));
      const wanted = heights && heights.get(row.key);
      if (wanted && wanted > y - row.top) y = row.top + wanted;
      row.height = y - row.top;
      y += GAP;
    }
  }
  return { titles, bottom: y };
}

// The lanes up and down beside the lines: the shortest arrow nearest the lines, on each side.
function laneArrows(arrows, rightSide, leftSide, laneStart, left) {
  for (const arrow of arrows) {
    arrow.y1 = arrow.fromLine.bottom + FIRST_TRACK + arrow.fromTrack * TRACK;
    arrow.y2 = arrow.side ? arrow.toLine.cellsTop + CELL / 2
      : arrow.to === arrow.from ? arrow.y1 : arrow.toLine.bottom + FIRST_TRACK + arrow.toTrack * TRACK;
  }
  const length = (a) => Math.abs(a.y2 - a.y1);
  rightSide.sort((a, b) => length(a) - length(b)).forEach((arrow, i) => { arrow.lane = laneStart + i * TRACK; });
  // Several arrows into one function's box arrive one above another, the nearest lane's lowest
  // (they come up from the pointers below), so that none crosses another's lane.
  const intoCode = new Map();
  for (const arrow of arrows.filter((a) => a.side).sort((a, b) => b.lane - a.lane)) {
    const n = intoCode.get(arrow.toLine) || 0;
    intoCode.set(arrow.toLine, n + 1);
    const count = arrows.filter((a) => a.side && a.toLine === arrow.toLine).length;
    arrow.y2 = arrow.toLine.cellsTop + CELL / 2 + (n - (count - 1) / 2) * CODE_ARRIVAL_SPACING;
  }
  leftSide.sort((a, b) => length(a) - length(b)).forEach((arrow, i) => { arrow.lane = left - 4 - i * TRACK; });
}

function codeOrderOf(model, perLine) {
  const pointers = [];
  model.groups.filter((g) => !g.code).flatMap((g) => g.rows).forEach((row, r) => {
    if (!row.variable || row.fold || row.variable.where === "optimized out") return;
    for (const part of row.parts) {
      const target = part.kind === "leaf" ? row.variable.pointers[part.path] : null;
      const fn = target && target.function ? model.trace.functions[target.function] : null;
      if (fn) pointers.push({ r, line: Math.floor((part.offset + part.size - 1 - row.start) / perLine), offset: part.offset, key: `function:${fn.name}` });
    }
  });
  pointers.sort((a, b) => b.r - a.r || b.line - a.line || a.offset - b.offset);
  return [...new Set(pointers.map((p) => p.key))];
}

// The room above a line's cells: its parts' names, and their values where one starts on it.
function lineHead(line) {
  if (line.code) return 4;
  const values = line.segments && line.segments.some((s) => s.first && s.part.kind === "leaf");
  return LABEL_LINE * line.labelLines + (values ? VALUE_LINE : 0) || 4;
}

// Where a row's address stands, from its top: below its name, or below its type where that has a
// line of its own.
function addressBaseline(row) {
  return row.typeBeside ? TYPE_BASELINE : ADDRESS_BASELINE;
}

function findByte(rows, target, perLine) {
  for (const row of rows) {
    if (row.address === null || row.address === undefined || !row.variable || row.fold || !row.parts.length) continue;
    const offset = Number(target - row.address);
    if (offset < 0 || offset >= row.size) continue;
    const at = row.start + offset;
    const line = row.lines.find((l) => at >= l.from && at < l.to);
    if (!line) continue;
    return { line, column: line.band ? (at - row.start) % perLine : at - line.from };
  }
  return null;
}

function findFunction(rows, trace, start) {
  const fn = trace.functions[start];
  for (const row of rows) {
    if (row.function && fn && row.function.name === fn.name) return { line: row.lines[0], column: 0 };
  }
  return null;
}

// The names over a line's parts ([3], age +136). A name wider than its part (the one byte of
// age) may reach over its neighbours, on the first of two lines where it meets no other name.
function placeLabels(line, cellsLeft, cellsRight) {
  const placed = [[], [], [], []];
  const start = cellsLeft;
  const end = cellsRight;
  for (const s of line.segments) {
    s.label = null;
    if (!s.first) continue;
    const candidates = partLabels(s.part, line.row).filter((text) => text);
    if (!candidates.length) continue;
    const fits = fitting(candidates, s.width, "label");
    // Where none fits in its bytes, the shortest that still says what it must.
    const text = fits || candidates.reduce((a, b) => (textWidth(b, "label") < textWidth(a, "label") ? b : a));
    const width = textWidth(text, "label") + 2;
    let center = s.x + s.width / 2;
    center = Math.min(Math.max(center, start + width / 2), end - width / 2);
    for (const [n, taken] of placed.entries()) {
      if (taken.some(([a, b]) => center - width / 2 < b + 4 && center + width / 2 > a - 4)) continue;
      if (width > end - start) break;
      taken.push([center - width / 2, center + width / 2]);
      s.label = { text, x: center, line: n + 1 };
      line.labelLines = Math.max(line.labelLines, n + 1);
      break;
    }
  }
}

// The widest number of bytes a line with which the pictures fit the width.
export function fitMemory(models, width, options) {
  for (const perLine of PER_LINE) {
    const layouts = models.map((model) => layoutMemory(model, perLine, options));
    if (layouts.every((layout) => layout.width <= width) || perLine === PER_LINE[PER_LINE.length - 1]) return { perLine, layouts };
  }
  return null;
}

// ---- The drawing ----

function definitions(id) {
  const defs = svgElement("defs");
  const hatch = svgElement("pattern", { id, width: 6, height: 6, patternUnits: "userSpaceOnUse", patternTransform: "rotate(45)" });
  hatch.append(svgElement("rect", { width: 6, height: 6, fill: "#f0f0f0" }), svgElement("line", { x1: 0, y1: 0, x2: 0, y2: 6, stroke: "#b8b8b8", "stroke-width": 3 }));
  defs.append(hatch);
  return defs;
}

function renderMemory(layout, id, how) {
  const { model } = layout;
  const svg = svgElement("svg", {
    id, class: "memory-picture", role: "img", width: layout.width, height: layout.height,
    viewBox: `0 0 ${layout.width} ${layout.height}`, "data-per-line": layout.perLine, "data-byte": layout.byte,
    "aria-label": `Memory of ${model.trace.target.name} at this step, byte by byte: ${layout.rows.filter((r) => !r.fold && !r.placeholder).length} rows; "The picture in words" below says what it shows.`,
  });
  const hatch = `${id}-hatch`;
  svg.append(definitions(hatch));
  for (const title of layout.titles) svg.append(svgElement("text", { x: title.x, y: title.y, class: "group", "data-group": title.key }, title.text));
  for (const row of layout.rows) drawRow(svg, layout, row, how, hatch);
  for (const arrow of layout.arrows) drawArrow(svg, arrow);
  return svg;
}

function drawRow(svg, layout, row, how, hatch) {
  const { left, byte } = layout;
  const group = svgElement("g", {
    class: `row${row.fold ? " fold" : ""}${row.placeholder ? " placeholder" : ""}`, "data-row": row.key, "data-name": row.name,
    "data-var": row.variable ? `${row.owner}:${row.variable.name}` : row.key, "data-key": row.varKey || row.key,
    "data-top": row.top,
  });
  svg.append(group);
  if (row.fold) {
    const line = row.lines[0];
    group.append(svgElement("rect", { x: left + 2, y: line.top + 2, width: layout.cellsLeft + layout.perLine * byte - left - 2, height: FOLD - 4, class: "fold-box" }));
    const text = svgElement("text", { x: left + 6, y: line.top + 15, class: "fold" }, fitting([row.text, row.text.replace(/, not drawn$/, "")], layout.cellsLeft + layout.perLine * byte - left - 6, "fold"));
    text.append(svgElement("title", {}, `${row.text}: ${row.why}`));
    group.append(text);
    return;
  }
  // The name (and the type, beside it where it fits) and the address, from the row's top: two
  // pictures side by side put them at the same height.
  const base = row.top + addressBaseline(row);
  const name = svgElement("text", { x: left + 4, y: row.top + (row.function ? FUNCTION_NAME_BASELINE : NAME_BASELINE), class: "name" }, row.name);
  if (row.fullName && row.fullName !== row.name) name.append(svgElement("title", {}, row.fullName));
  group.append(name);
  if (row.typeShown) {
    const at = row.typeBeside ? { x: left + 4 + textWidth(row.name, "name") + TYPE_BESIDE_GAP, y: row.top + (row.function ? FUNCTION_NAME_BASELINE : NAME_BASELINE) }
      : { x: left + 4, y: row.top + TYPE_BASELINE };
    const type = svgElement("text", { ...at, class: "type" }, row.typeShown);
    if (row.typeShown !== row.type) type.append(svgElement("title", {}, row.type));
    group.append(type);
  }
  if (row.placeholder) return;
  if (!row.function) group.append(svgElement("text", { x: left + 4, y: base, class: "address" }, addressShown(row, layout.labelWidth)));
  const changed = new Set(row.variable ? row.variable.changed : []);
  const bytes = row.variable ? hexBytes(row.variable.bytes) : [];
  const parts = new Map();
  const partGroup = (part) => {
    if (!parts.has(part)) {
      const g = svgElement("g", {
        class: `part ${part.kind}`, "data-path": part.path || "", "data-bytes": part.size,
        "data-broken": part.kind === "code" || part.size > BIG ? "yes" : "no",
      });
      if (part.member !== undefined) g.dataset.member = String(part.member);
      if (part.leaf) g.dataset.kind = part.leaf.kind;
      parts.set(part, g);
      group.append(g);
    }
    return parts.get(part);
  };
  for (const line of row.lines) {
    if (line.empty) continue;
    if (line.code) {
      // Code is drawn as a box with a break: its bytes are not this lesson's subject, the address
      // it starts at is.
      // (Its size written in the box, a break at its end: too big to draw to scale.)
      const g = partGroup(row.parts[0]);
      const x = layout.cellsLeft;
      const text = row.codeText;
      const width = row.codeWidth;
      const cellsTop = line.cellsTop;
      g.append(svgElement("rect", { x, y: cellsTop, width, height: CELL, class: "code part-box", "data-bytes": row.size, "data-broken": "yes" }));
      g.append(svgElement("path", { d: `M ${x + width - 16} ${cellsTop} l 6 5 l -6 6 l 6 5 l -6 6 M ${x + width - 8} ${cellsTop} l 6 5 l -6 6 l 6 5 l -6 6`, class: "break" }));
      g.append(svgElement("text", { x: x + 6, y: cellsTop + 15, class: "label" }, text));
      continue;
    }
    const multi = row.lines.length > 1;
    if (line.band) {
      // The lines left out: a band across the picture, the bytes it stands for written in it.
      let hiddenChanged = false;
      for (let b = line.from; b < line.to; b++) if (changed.has(b)) hiddenChanged = true;
      const g = partGroup(line.part);
      const width = layout.perLine * byte;
      g.append(svgElement("rect", { x: layout.cellsLeft, y: line.top, width, height: BAND, class: `break-area${hiddenChanged ? " changed" : ""}`, "data-from": line.from, "data-to": line.to }));
      g.append(svgElement("path", { d: `M ${layout.cellsLeft} ${line.top + 4} h ${width} M ${layout.cellsLeft} ${line.top + BAND - 4} h ${width}`, class: "break" }));
      const what = line.part.path.slice(row.prefix.length).replace(/^\./, "") || row.name;
      const hidden = line.to - line.from;
      g.append(svgElement("text", { x: layout.cellsLeft + width / 2, y: line.top + 14, "text-anchor": "middle", class: "band" },
        fitting([`\u22ee ${sizeWords(hidden)} of ${what} (${sizeWords(line.part.size)}) not drawn \u22ee`, `\u22ee ${what}: ${sizeWords(line.part.size)}, ${hidden} not drawn \u22ee`,
          `\u22ee ${sizeWords(line.part.size)}: ${hidden} not drawn \u22ee`, `\u22ee ${sizeWords(line.part.size)} \u22ee`], width, "band")));
      if (multi) group.append(svgElement("text", { x: layout.cellsLeft - 4, y: line.top + 14, "text-anchor": "end", class: "offset" }, `+${line.from - row.start}`));
      continue;
    }
    if (multi) group.append(svgElement("text", { x: layout.cellsLeft - 4, y: line.bottom - 7, "text-anchor": "end", class: "offset" }, `+${line.from - row.start}`));
    for (const s of line.segments) {
      const g = partGroup(s.part);
      for (let offset = s.from; offset < s.to; offset++) {
        const x = s.x + (offset - s.from) * byte;
        const cls = ["byte", s.part.kind === "padding" ? "padding" : "", changed.has(offset) ? "changed" : ""].join(" ").trim();
        const rect = svgElement("rect", { x, y: line.cellsTop, width: byte, height: CELL, class: cls, "data-offset": offset });
        // (A style, not a fill attribute: the page's CSS would win over that.)
        if (s.part.kind === "padding") rect.setAttribute("style", `fill: url(#${hatch})`);
        g.append(rect);
        if (bytes.length) g.append(svgElement("text", { x: x + byte / 2, y: line.bottom - 7, "text-anchor": "middle", class: `hex ${how}` }, byteText(bytes[offset], how)));
      }
      g.append(svgElement("rect", { x: s.x, y: line.cellsTop, width: s.width, height: CELL, class: `part part-box ${s.part.kind}`, "data-bytes": s.to - s.from, "data-broken": "no" }));
      if (s.label) {
        g.append(svgElement("text", { x: s.label.x, y: line.top + LABEL_LINE * s.label.line - 2, "text-anchor": "middle", class: "label" }, s.label.text));
      }
      if (s.first) {
        const candidates = partValues(s.part, row);
        const value = fitting(candidates, Math.max(s.width, s.part.size > BIG ? s.width : 0), "value");
        // The last part of a line may run its value on over the empty cells after it, from its
        // first byte: uart-bytes' word shows 0xaabbccdd whole, not 0xaab… (the title, on hover,
        // holds it too).
        const room = layout.cellsLeft + layout.perLine * byte - s.x;
        const whole = s === line.segments[line.segments.length - 1] && candidates.length && candidates[0] !== value
          && textWidth(candidates[0], "value") <= room - 2 ? candidates[0] : null;
        if (whole) g.append(svgElement("text", { x: s.x + 1, y: line.cellsTop - 4, "text-anchor": "start", class: "value", "data-path": s.part.path }, whole));
        else if (value) g.append(svgElement("text", { x: s.x + s.width / 2, y: line.cellsTop - 4, "text-anchor": "middle", class: "value", "data-path": s.part.path }, value));
      }
      if (s.part.kind === "leaf" && s.first) g.append(svgElement("title", {}, `${partName(row.variable, s.part.path)} = ${row.variable.leaves[s.part.path]}`));
    }
  }
}

// An arrow from the bottom of a pointer down to its track, along it (and up or down its lane to
// the target's line, and along a track there), then up into the byte it points at.
function drawArrow(svg, arrow) {
  const head = 7;
  const from = arrow.fromLine;
  const to = arrow.toLine;
  const track1 = from.bottom + FIRST_TRACK + arrow.fromTrack * TRACK;
  const d = arrow.side ? `M ${arrow.x1} ${from.bottom} V ${track1} H ${arrow.lane} V ${arrow.y2} H ${arrow.x2 + head}`
    : arrow.to === arrow.from
      ? `M ${arrow.x1} ${from.bottom} V ${track1} H ${arrow.x2} V ${to.bottom + head}`
      : `M ${arrow.x1} ${from.bottom} V ${track1} H ${arrow.lane} V ${arrow.y2} H ${arrow.x2} V ${to.bottom + head}`;
  const row = arrow.row;
  const fromKey = `${row.key.startsWith("function:") ? row.key : `${row.owner}:${row.variable.name}${row.prefix}`}${arrow.path ? `:${arrow.path}` : ""}`;
  const g = svgElement("g", { class: "pointer", "data-from": fromKey, "data-to": to.row.key });
  g.append(svgElement("path", { d, class: "arrow" }));
  g.append(svgElement("path", { d: arrow.side ? `M ${arrow.x2} ${arrow.y2} l ${head} -4 v 8 Z` : `M ${arrow.x2} ${to.bottom} l -4 ${head} h 8 Z`, class: "arrowhead" }));
  svg.append(g);
}

// ---- The picture in words, its text alternative ----

function memoryWords(layout, how) {
  const items = [];
  for (const row of layout.rows) {
    const rowName = row.fullName || row.name;
    if (row.placeholder) { items.push(`${rowName}: ${row.type}.`); continue; }
    if (row.fold) { items.push(`${row.text}: ${row.why}.`); continue; }
    if (row.function) { items.push(`${rowName}: code at ${addressOf(row)}, ${sizeWords(row.size)}.`); continue; }
    const bytes = hexBytes(row.variable.bytes).slice(row.start, row.start + row.size);
    const shown = bytes.length > 24 ? `${bytes.slice(0, 16).map((b) => byteText(b, how)).join(" ")} \u2026 (${bytes.length} bytes)` : bytes.map((b) => byteText(b, how)).join(" ");
    const parts = row.parts.filter((p) => p.kind === "leaf").map((p) => `${partName(row.variable, p.path)} = ${row.variable.leaves[p.path]}`);
    const padding = row.parts.filter((p) => p.kind === "padding").map((p) => `${sizeWords(p.size)} of padding at offset ${p.member}`);
    const changed = row.variable.changed.filter((o) => o >= row.start && o < row.start + row.size).length;
    items.push(`${rowName} (${row.type}) at ${addressOf(row)}: bytes ${shown || "none"}; ${[...parts, ...padding].join(", ")}${changed ? `; ${changed} of its bytes changed at this step` : ""}.`);
  }
  for (const arrow of layout.arrows) items.push(`An arrow from ${arrow.row.name}${arrow.path.slice(arrow.row.prefix.length) ? ` (${arrow.path})` : ""} to ${arrow.toLine.row.name}.`);
  return items;
}

// ---- One target's picture ----

// The legend above a picture: what the cells hold and this target's byte order, named where a
// number of more than one byte is drawn.
function legendOf(t, layout, how) {
  const says = { hex: "bytes in hexadecimal (0a is 10, ff is 255)", decimal: "bytes in decimal (0 to 255)",
    char: "bytes as the characters they code (\\0: a zero; \u00b7: no printable character)" }[how];
  const multi = layout.rows.some((row) => row.parts && row.parts.some((p) => p.kind === "leaf" && numberLeaf(p.leaf)));
  return `${t.target.name}, ${buildWords(t)}: ${says}, ${layout.perLine} a line${multi ? `; ${byteOrderWords(t)}` : ""}.`;
}

// Draws one target's picture into its box (with its legend and its words), and returns its layout.
export function drawMemory(box, layout, id, how) {
  const t = layout.model.trace;
  const legend = element("p", { class: "legend", "data-byte-order": t.target["byte order"] }, legendOf(t, layout, how));
  const scroller = element("div", { class: "picture" });
  scroller.append(renderMemory(layout, id, how));
  const words = element("details", { class: "in-words" });
  words.append(element("summary", {}, "The picture in words"));
  const list = element("ul", {});
  list.append(...memoryWords(layout, how).map((text) => element("li", {}, text)));
  words.append(list);
  box.replaceChildren(legend, scroller, words);
  return layout;
}

// Scrolls the memory pane so that what this step is about is in view: the bytes that changed,
// and each pointer with the byte it points at.
export function scrollToFocus(pane, svgs) {
  let top = Infinity;
  let bottom = -Infinity;
  let changedTop = Infinity;
  let changedBottom = -Infinity;
  const paneBox = pane.getBoundingClientRect();
  for (const svg of svgs) {
    for (const node of svg.querySelectorAll("rect.byte.changed, rect.break-area.changed, path.arrow, path.arrowhead")) {
      const r = node.getBoundingClientRect();
      top = Math.min(top, r.top);
      bottom = Math.max(bottom, r.bottom);
      if (node.tagName === "rect") {
        changedTop = Math.min(changedTop, r.top);
        changedBottom = Math.max(changedBottom, r.bottom);
      }
    }
  }
  if (top === Infinity) return;
  // All of it where it fits (with a margin above and below, narrower where the room is tight),
  // else the changed bytes.
  const marginFor = (height) => Math.max(4, Math.min(24, (pane.clientHeight - height) / 2));
  if (bottom - top + 2 * marginFor(bottom - top) > pane.clientHeight && changedTop !== Infinity) { top = changedTop; bottom = changedBottom; }
  const margin = marginFor(bottom - top);
  const viewTop = paneBox.top;
  const viewBottom = paneBox.top + pane.clientHeight;
  if (top - margin < viewTop) pane.scrollTop += top - margin - viewTop;
  else if (bottom + margin > viewBottom) pane.scrollTop += Math.min(bottom + margin - viewBottom, top - margin - viewTop);
}

