// The memory walk's page, its map of the address space: the whole address space that the
// program uses at this step, highest addresses at the top.
import {
  functionTitle, element, svgElement, address, hex, sizeText, textWidth, fitting, variablesOf,
  startMeasuring, stopMeasuring
} from "./page-common.js";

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
  AXIS: 96,         // the addresses, on the left
  BLOCK: 200,        // the width of a block, at most...
  NARROWEST: 160,    // ...and at least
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
  MEMORY_NAME: 90,   // a board's memory's name wider than this takes several lines
  TOP: 12,
};

// Text on lines no wider than `width` each, broken between words (a word wider stays whole).
function wrapWords(text, width, cls) {
  const lines = [];
  for (const word of text.split(/\s+/).filter(Boolean)) {
    const last = lines[lines.length - 1];
    if (last !== undefined && textWidth(`${last} ${word}`, cls) <= width) lines[lines.length - 1] = `${last} ${word}`;
    else lines.push(word);
  }
  return lines.length ? lines : [text];
}

// A zigzag from x0 to x1 at y, up and down by `rise` every `step` pixels: a break.
function zigzag(x0, x1, y, step, rise) {
  let d = `M ${x0} ${y}`;
  let up = true;
  for (let x = x0 + step; x < x1; x += step) {
    d += ` L ${x} ${up ? y - rise : y}`;
    up = !up;
  }
  return `${d} H ${x1}`;
}



// The regions of memory at this step: [{key, kind, name, start, end (BigInt), ...}].
function regionsOf(t, current) {
  const layout = t["address map"];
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
      last.detail = `${last.sections.length} loader sections`;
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
function memoryAt(t, where) {
  for (const memory of t["address map"].memories) {
    const start = address(memory.address);
    if (where >= start && where < start + BigInt(memory.size)) return memory;
  }
  return null;
}

// The marks of this step: each variable where it lies, what each pointer points at (where that
// is no variable shown), and the stack pointer.
function markersOf(t, current, regions) {
  const markers = [];
  const shown = [];
  for (const { variable, frame } of variablesOf(current)) {
    if (variable.address) shown.push({ variable, frame, start: address(variable.address), end: address(variable.address) + BigInt(variable.size) });
  }
  for (const { variable, frame, start, end } of shown) {
    const region = regionAt(regions, start);
    if (!region) continue;
    // The block it lies in says whose it is (a frame, .bss): the label names only what it is.
    let label = variable.name;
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
      const fn = target.function ? t.functions[target.function] : null;
      // (Two lines where the function's name is long: the map's column is narrow.)
      const label = fn ? `${functionTitle(fn)}${fn.name.length > 12 ? "\n" : " "}\u2190 ${name}` : `what ${name} points at`;
      const key = `${frame ? frame.id : "global"}:${variable.name}:${path}`;
      if (markers.some((m) => m.start === where && m.label === label)) continue;
      markers.push({ key, region, start: where, end: where + BigInt(fn ? fn.size : 1), label, kind: "target" });
    }
  }
  const sp = address(current["stack pointer"]);
  // The stack pointer stands at the bottom of the innermost frame (empty, if the function keeps
  // everything in registers).
  const spRegion = regions.find((r) => r.kind === "frame" && r.frame === current.stack[0]);
  if (spRegion) markers.push({ key: "sp", region: spRegion, start: sp, end: sp, label: `stack pointer\n${hex(sp)}`, kind: "sp" });
  return markers;
}

// The pieces of the map from the top down: stretches of blocks and the breaks between them.
function piecesOf(t, regions) {
  const stretches = [];
  for (const region of regions) {
    const last = stretches[stretches.length - 1];
    const lastEnd = last ? last.end : null;
    const crosses = last && memoryAt(t, region.start) !== memoryAt(t, last.start);
    if (last && region.start - lastEnd < BigInt(MAP.SPLIT) && !crosses) {
      last.regions.push(region);
      if (region.end > last.end) last.end = region.end;
    } else {
      stretches.push({ start: region.start, end: region.end, regions: [region] });
    }
  }
  // On a board, each memory is drawn whole: the part of it that no stretch uses is a break too.
  const bounds = [];
  for (const memory of t["address map"].memories) {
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
      const memory = memoryAt(t, stretch.end - 1n);
      if (memory && address(memory.address) + BigInt(memory.size) > from) cuts.splice(0, cuts.length, address(memory.address) + BigInt(memory.size));
      else cuts.length = 0;
    } else {
      cuts.push(to);
    }
    for (const cut of cuts) {
      if (cut > from) pieces.push({ kind: "gap", start: from, end: cut, memory: memoryAt(t, from) });
      from = cut;
    }
  }
  if (stretches.length) {
    const memory = memoryAt(t, stretches[0].start);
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
    // (The loader's tables, several sections in one block, take three lines: the first
    // section's name, the last's, and how many they are.)
    else if (exact < (item.region.sections && item.region.sections.length > 1 ? 3 * MAP.LINE + 6 : MAP.MIN)) {
      item.height = item.region.sections && item.region.sections.length > 1 ? 3 * MAP.LINE + 6 : MAP.MIN;
      item.drawn = "min";
    }
    else { item.height = exact; item.drawn = "scale"; }
  }
  return { items: items.reverse(), scale };
}

export function drawMap(t, current) {
  const box = document.getElementById("map");
  // (Everything measured before anything on the page changes: a measure after a change makes the
  // browser lay the whole page out again.)
  const column = box.clientWidth || 320;
  const notes = document.getElementById("map-notes");
  if (!t["address map"] || !current.stack.length) {
    box.replaceChildren();
    notes.replaceChildren(...[current.stack.length ? "" : current.ended === "cut" ? "The walk was cut: the program was stopped, and has no stack any more." : current.ended === "connection lost" ? "gdb lost the program: it shows no stack any more." : "The program has ended: it has no stack any more.",
      ...(t.target.notes || [])].filter(Boolean).map((text) => element("p", { class: "note" }, text)));
    return;
  }
  const svg = svgElement("svg", { id: "map-picture", role: "img" });
  startMeasuring("map-art");
  const regions = regionsOf(t, current);
  const pieces = piecesOf(t, regions);
  const markers = markersOf(t, current, regions);
  // The blocks as wide as the column leaves beside the markers' labels, within limits: the map
  // fits a laptop's column, and is drawn smaller only where even its narrowest would not fit.
  const labelsWidth = Math.max(0, ...markers.flatMap((m) => m.label.split("\n").map((line) => textWidth(line, `marker-text ${m.kind}`))));
  const blockWidth = Math.round(Math.max(MAP.NARROWEST, Math.min(MAP.BLOCK, column - MAP.AXIS - MAP.BAR - MAP.LEADER - labelsWidth - 12)));
  const blockLeft = MAP.AXIS;
  const blockRight = blockLeft + blockWidth;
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
      const zig = zigzag(blockLeft, blockRight, y + 6, 12, 5);
      const zag = zigzag(blockLeft, blockRight, y + h - 4, 12, 5);
      g.append(svgElement("path", { d: zig, class: "break" }), svgElement("path", { d: zag, class: "break" }));
      const what = piece.memory ? `unused ${piece.memory.name}` : t["address map"].memories.length ? "no memory here" : "gap";
      // (Shorter where the memory's name is long: the bracket on the left names it too.)
      const size = sizeText(piece.end - piece.start);
      g.append(svgElement("text", { x: blockLeft + blockWidth / 2, y: y + h / 2 + 4, "text-anchor": "middle", class: "gap-text" },
        fitting([`\u22ee ${what}: ${size} \u22ee`, `\u22ee ${piece.memory ? "unused" : what}: ${size} \u22ee`, `\u22ee ${size} \u22ee`], blockWidth, "gap-text")));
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
      block.append(svgElement("rect", { x: blockLeft, y: top, width: blockWidth, height: Math.max(item.height, 0.5), class: `region-box ${region.kind}` }));
      if (item.drawn === "broken") {
        const mid = top + item.height / 2;
        block.append(svgElement("path", { d: zigzag(blockLeft - 3, blockRight + 3, mid + 3, 20, 10), class: "break" }));
      }
      const name = region.kind === "frame" ? `${region.name}'s frame` : region.name;
      const size = sizeText(item.end - item.start);
      const detail = region.detail ? `${region.detail}: ${size}` : size;
      const lines = item.height >= 2 * MAP.MIN - 0.5 ? [name, item.drawn === "broken" ? `${detail}, drawn with a break` : detail] : [`${name}  ${detail}`];
      const widthOk = (candidate) => candidate.every((line) => textWidth(line, "block-text") <= blockWidth - 8);
      const sections = region.sections || [];
      const split = sections.length > 1 && item.height >= 3 * MAP.LINE + 5.5 ? [`${sections[0]} \u2026`, sections[sections.length - 1], detail] : null;
      const fits = widthOk(lines);
      const shownLines = fits ? lines : split && widthOk(split) ? split : [fitting([`${name}  ${size}`, `${name.slice(0, 24)}\u2026 ${size}`, `${name.slice(0, 12)}\u2026 ${size}`, size], blockWidth - 4, "block-text")];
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
  let height = y;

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
  // (A label may take two lines: the stack pointer's address goes under its name.)
  let next = -Infinity;
  for (const mark of marks) {
    mark.lines = mark.marker.label.split("\n");
    mark.labelY = Math.max(mark.want, next + MAP.LINE, 8);
    next = mark.labelY + (mark.lines.length - 1) * MAP.LINE;
  }
  const overflow = next + 6 - height;
  if (overflow > 0) {
    let limit = height - 6;
    for (const mark of marks.slice().reverse()) {
      const last = mark.labelY + (mark.lines.length - 1) * MAP.LINE;
      if (last <= limit) break;
      mark.labelY = limit - (mark.lines.length - 1) * MAP.LINE;
      limit = mark.labelY - MAP.LINE;
    }
  }
  const markerGroup = svgElement("g", { class: "markers" });
  let labelsRight = labelLeft;
  for (const mark of marks) {
    const g = svgElement("g", { class: `marker ${mark.marker.kind}`, "data-var": mark.marker.key, "data-region": mark.marker.region.key });
    g.append(svgElement("rect", { x: blockRight, y: mark.high, width: MAP.BAR, height: mark.low - mark.high, class: `marker-bar ${mark.marker.kind}` }));
    g.append(svgElement("path", { d: `M ${blockRight + MAP.BAR} ${mark.want} L ${labelLeft - 3} ${mark.labelY}`, class: "leader" }));
    mark.lines.forEach((line, i) => {
      g.append(svgElement("text", { x: labelLeft, y: mark.labelY + 4 + i * MAP.LINE, class: `marker-text ${mark.marker.kind}` }, line));
      labelsRight = Math.max(labelsRight, labelLeft + textWidth(line, `marker-text ${mark.marker.kind}`));
    });
    markerGroup.append(g);
  }

  // On a board, each memory as a bracket on the left of the addresses, named: a name of several
  // words on as many lines as the margin needs, the margin as wide as the widest line, and two
  // memories' names moved apart where a small memory's bracket is lower than its name.
  const memoryGroup = svgElement("g", { class: "memories" });
  let left = 0;
  if (t["address map"].memories.length) {
    const labels = [];
    for (const memory of t["address map"].memories) {
      const start = address(memory.address);
      const end = start + BigInt(memory.size);
      // Its top and bottom: the boundaries drawn at its end and its start.
      const ys = axis.filter((a) => BigInt(a.text) === start || BigInt(a.text) === end).map((a) => a.y);
      if (ys.length < 2) continue;
      const lines = wrapWords(memory.name, MAP.MEMORY_NAME, "memory-text");
      labels.push({ memory, top: Math.min(...ys), bottom: Math.max(...ys), lines, size: sizeText(memory.size) });
    }
    left = Math.ceil(Math.max(60, ...labels.flatMap((l) => [...l.lines.map((line) => textWidth(line, "memory-text")), textWidth(l.size, "memory-size")]))) + 26;
    // Each name's first line where it is centred on its bracket, or lower where the one above
    // (a higher address, drawn higher) reaches down to it.
    labels.sort((a, b) => a.top - b.top);
    let last = -Infinity; // the baseline of the size above
    for (const label of labels) {
      label.first = Math.max((label.top + label.bottom) / 2 - 2 - (label.lines.length - 1) * MAP.LINE / 2, last + MAP.LINE, 12);
      last = label.first + label.lines.length * MAP.LINE;
    }
    for (const label of labels) {
      const g = svgElement("g", { class: "memory", "data-memory": label.memory.name });
      g.append(svgElement("path", { d: `M -8 ${label.top + 1} H -14 V ${label.bottom - 1} H -8`, class: "bracket" }));
      label.lines.forEach((line, i) => g.append(svgElement("text", { x: -20, y: label.first + i * MAP.LINE, "text-anchor": "end", class: "memory-text" }, line)));
      g.append(svgElement("text", { x: -20, y: label.first + label.lines.length * MAP.LINE, "text-anchor": "end", class: "memory-size" }, label.size));
      memoryGroup.append(g);
    }
    height = Math.max(height, last + 4);
  }
  const width = Math.ceil(labelsRight) + 8 + left;
  svg.setAttribute("width", width);
  svg.setAttribute("height", height + 8);
  svg.setAttribute("viewBox", `${-left} 0 ${width} ${height + 8}`);
  svg.append(memoryGroup, axisGroup, ...parts, markerGroup);
  stopMeasuring();
  svg.setAttribute("aria-label", `The map of ${t.target.name}'s address space at this step, highest addresses at the top; "The map in words" below says what it shows.`);
  box.replaceChildren(svg);
  showMapWords(regions, markers);
  showMapNotes(t, current, regions, markers);
}

// What a reader would otherwise misread on the map, in words beneath it.
function showMapNotes(t, current, regions, markers) {
  const layout = t["address map"];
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
      const memory = memoryAt(t, top - 1n);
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
  // A function pointer whose bytes are not the address gdb shows: the ATmega328P's code lies in
  // flash, which its jumps and calls count in 2-byte words, so a pointer to a function holds the
  // word's number, half the byte address that gdb shows (one sentence, of the first such pointer).
  const little = t.target["byte order"] === "little";
  const wordAddress = variablesOf(current).map(({ variable }) => {
    if (!variable.address || !variable.pointers) return null;
    const leaves = (t.layouts[variable.layout] || { leaves: [] }).leaves;
    for (const leaf of leaves) {
      const target = variable.pointers[leaf.path];
      if (leaf.kind !== "function pointer" || !target || !target.function) continue;
      const pairs = variable.bytes.slice(2 * leaf.offset, 2 * (leaf.offset + leaf.size)).match(/../g) || [];
      const held = BigInt(`0x${(little ? pairs.reverse() : pairs).join("") || "0"}`);
      const shown = address(target.address);
      if (held !== shown && held * 2n === shown) {
        return `${variable.name}${leaf.path}'s bytes hold ${hex(held)}, where gdb shows ${hex(shown)}: a pointer to a function here holds the number of the 2-byte word of flash where the function starts, half its byte address, which gdb shows.`;
      }
    }
    return null;
  }).find(Boolean);
  if (wordAddress) note("word-address", wordAddress);
  if (layout.libraries.length) note("libraries", `The shared libraries (${layout.libraries.map((l) => l.name).join(", ")}) are loaded when the program starts: each is drawn as one block.`);
  // The target's own words on reading its addresses (the ATmega328P's data at 0x800000 and up).
  for (const [i, text] of (t.target.notes || []).entries()) note(`target-${i}`, text);
  if (hosted && t.target["randomisation off"] !== false) note("addresses", "These are the addresses of the run that gdb made, which turns the randomisation of the address space off: run outside gdb, the program finds its image, libraries, heap and stack elsewhere each time (the course's docs/walks.md says why).");
  document.getElementById("map-notes").replaceChildren(...notes);
}


// The map in words, its text alternative: each block from the top, and what is marked in it.
function showMapWords(regions, markers) {
  const items = regions.slice().reverse().map((region) => {
    const inside = markers.filter((m) => m.region === region).map((m) => m.label);
    const name = region.kind === "frame" ? `${region.name}'s frame` : region.name;
    return `${name}: ${hex(region.start)} to ${hex(region.end)}, ${sizeText(region.end - region.start)}${inside.length ? `; in it: ${inside.join(", ")}` : ""}.`;
  });
  const words = element("details", { class: "in-words" });
  words.append(element("summary", {}, "The map in words"));
  const list = element("ul", {});
  list.append(...items.map((text) => element("li", {}, text)));
  words.append(list);
  document.getElementById("map").append(words);
}

