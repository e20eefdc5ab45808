// The memory walk's page, two targets side by side: the same moment of the same program on a
// second target, its memory drawn beside the first's (the same variable in the same place, at one
// scale of bytes), and what differs between them named in words.
import { frameKey, variablesOf, leavesOf, numberLeaf, hexBytes, address, hex } from "./page-common.js";
import { memoryModel, neededRows, layoutMemory, PER_LINE, BYTE_WIDE, BYTE_NARROW } from "./page-memory.js";

// ---- The same moment on another target ----

// How often the program has stood at this step's line, this step included.
function occurrence(steps, index) {
  const here = steps[index];
  let count = 0;
  for (let i = 0; i <= index; i++) if (steps[i].file === here.file && steps[i].line === here.line) count++;
  return count;
}

// What a step holds that reads the same on every target: each leaf's value that is no address
// (a number, a text, a function by its name), by its variable's frame and name and its path.
const comparables = new WeakMap();
function comparable(t, index) {
  const step = t.steps[index];
  if (comparables.has(step)) return comparables.get(step);
  const values = new Map();
  for (const { variable, frame } of variablesOf(step)) {
    if (variable.where === "optimized out") continue;
    const owner = frame ? frameKey(step, frame) : "global";
    for (const leaf of leavesOf(t, variable.layout)) {
      const value = variable.leaves[leaf.path];
      if (leaf.kind === "pointer" || (leaf.kind === "function pointer" && /^0x/.test(value))) continue;
      values.set(`${owner}:${variable.name}${leaf.path}`, value);
    }
  }
  comparables.set(step, values);
  return values;
}

// How well two steps agree: how many of the leaves that both hold differ, and how many agree.
function agreement(from, i, to, j) {
  const mine = comparable(from, i);
  const score = { differ: 0, agree: 0 };
  for (const [key, value] of comparable(to, j)) {
    if (mine.has(key)) score[mine.get(key) === value ? "agree" : "differ"]++;
  }
  return score;
}

// Of the steps of `to` at the line of step `index` of `from`, the one at the same moment: where
// the fewest values differ and then the most agree (an optimised build stops at a loop's line
// once more or less, so that its third stop there may be the other's fourth), else the one
// reached as often. -1 if `to` never stops at that line.
function matchingStop(from, index, to) {
  const here = from.steps[index];
  const count = occurrence(from.steps, index);
  let best = null;
  let seen = 0;
  for (const [j, s] of to.steps.entries()) {
    if (s.file !== here.file || s.line !== here.line) continue;
    seen++;
    const candidate = { j, ...agreement(from, index, to, j), distance: Math.abs(seen - count) };
    if (!best || candidate.differ < best.differ || (candidate.differ === best.differ
      && (candidate.agree > best.agree || (candidate.agree === best.agree && candidate.distance < best.distance)))) best = candidate;
  }
  return best ? best.j : -1;
}

// The step of `to` at the same moment as step `index` of `from`: at the same line, and there
// where the variables agree. A build optimised for size may never stop at that line (it merges
// lines): then the last line before it at which both stop, and a note that says so. {index, note}
export function sameMoment(from, index, to) {
  let found = -1;
  let back = index;
  for (; back >= 0 && found < 0; back--) {
    found = from.steps[back].line ? matchingStop(from, back, to) : to.steps.length - 1;
  }
  back++;
  const line = from.steps[index].line;
  if (found < 0) return { index: 0, note: `${to.target.name} never stops at line ${line} (its build merges lines): this is its first step.` };
  const note = back !== index
    ? `${to.target.name} never stops at line ${line} (its build merges lines): this is the last line before it at which both stop.`
    : "";
  return { index: found, note };
}

// ---- Two pictures alike ----

// The records of each array of records that either side draws, so that both draw the same.
function keptRecords(model) {
  const kept = new Map();
  for (const row of model.groups.flatMap((g) => g.rows)) {
    if (row.index === undefined) continue;
    if (!kept.has(row.varKey)) kept.set(row.varKey, new Set());
    kept.get(row.varKey).add(row.index);
  }
  return kept;
}

// Both models with the same groups and rows in the same order (the first's, then what only the
// second has); a row that one target lacks at this step stands in its place, saying so.
function align(a, b) {
  const groupKeys = [...new Set([...a.groups, ...b.groups].map((g) => g.key))];
  const rowsOf = (model, key) => (model.groups.find((g) => g.key === key) || { rows: [] }).rows;
  const titleOf = (key) => ([...a.groups, ...b.groups].find((g) => g.key === key) || {}).title;
  const out = [{ ...a, groups: [] }, { ...b, groups: [] }];
  for (const key of groupKeys) {
    const rowKeys = [...new Set([...rowsOf(a, key), ...rowsOf(b, key)].map((r) => r.key))];
    [a, b].forEach((model, side) => {
      const other = side ? a : b;
      const rows = rowKeys.map((rowKey) => {
        const row = rowsOf(model, key).find((r) => r.key === rowKey);
        if (row) return row;
        const theirs = rowsOf(other, key).find((r) => r.key === rowKey);
        return {
          key: rowKey, placeholder: true, variable: null, frame: null, name: theirs.name,
          type: `not on ${model.trace.target.name} here`, address: null, sortAddress: null, start: 0, size: 0, parts: [], prefix: "",
        };
      });
      out[side].groups.push({ key, title: titleOf(key), code: key === "code", rows });
    });
  }
  return out;
}

// The two pictures laid out alike within `width` each: the widest number of bytes a line at
// which both fit, the same width of labels, each row as high as the higher of the two.
export function sideBySide(t1, i1, t2, i2, width, fold) {
  // (Where the window is too low, each side's own needs only: not an array's first and last
  // records as well.)
  const first = memoryModel(t1, t1.steps[i1], null, fold ? new Set() : null);
  const second = memoryModel(t2, t2.steps[i2], null, fold ? new Set() : null);
  const keep = keptRecords(first);
  for (const [key, set] of keptRecords(second)) keep.set(key, new Set([...(keep.get(key) || []), ...set]));
  // Folded where the window is too low: what either side needs is drawn on both.
  const needed = fold ? new Set([...neededRows(memoryModel(t1, t1.steps[i1], keep)), ...neededRows(memoryModel(t2, t2.steps[i2], keep))]) : null;
  const models = align(memoryModel(t1, t1.steps[i1], keep, needed), memoryModel(t2, t2.steps[i2], keep, needed));
  let chosen = null;
  // The widest lines that fit both, at the usual width of a byte or, rather than fewer bytes a
  // line, a narrower one, and then narrower labels (names shortened in the middle, as a long one is).
  const choices = PER_LINE.flatMap((perLine) => [{ perLine, byte: BYTE_WIDE }, { perLine, byte: BYTE_NARROW }, { perLine, byte: BYTE_NARROW, labelsMax: 120 }]);
  for (const { perLine, byte, labelsMax } of choices) {
    const natural = models.map((m) => layoutMemory(m, perLine, { byte, labelsMax }));
    const labelWidth = Math.max(...natural.map((l) => l.labelWidth));
    const heights = new Map();
    for (const layout of natural) {
      for (const row of layout.rows) heights.set(row.key, Math.max(heights.get(row.key) || 0, row.height));
    }
    // The type beside the name only where it fits on both sides; each side orders the functions
    // that its pointers point at for its own arrows (a function is no variable of the lesson).
    const narrow = new Set(natural.flatMap((l) => l.rows.filter((r) => !r.typeBeside).map((r) => r.key)));
    // Laid out again until each row is as high on both sides (the second pass may raise a row).
    for (let pass = 0; pass < 3; pass++) {
      chosen = models.map((m) => layoutMemory(m, perLine, { labelWidth, heights, narrow, byte }));
      let same = true;
      for (const layout of chosen) {
        for (const row of layout.rows) {
          if (row.height > (heights.get(row.key) || 0)) { heights.set(row.key, row.height); same = false; }
        }
      }
      if (same) break;
    }
    if (chosen.every((l) => l.width <= width)) break;
  }
  return chosen;
}

// ---- What differs, in words ----

function kindOfPlace(t, variable) {
  if (!variable.address) return variable.where === "optimized out" ? "optimized out" : "in a register";
  const where = BigInt(variable.address);
  const memory = t["address map"] ? t["address map"].memories.find((m) => where >= address(m.address) && where < address(m.address) + BigInt(m.size)) : null;
  const section = t["address map"] ? t["address map"].sections.find((s) => where >= address(s.address) && where < address(s.address) + BigInt(s.size)) : null;
  const base = variable.where === "stack" ? "on the stack" : section ? `in ${section.name}` : "in static storage";
  return memory ? `${base}, in ${memory.name}` : base;
}

function paddingOf(t, layoutName) {
  const layout = t.layouts[layoutName];
  const leaves = leavesOf(t, layoutName);
  const used = leaves.reduce((sum, leaf) => sum + leaf.size, 0);
  return layout.kind === "record" || layout.kind === "array" ? layout.size - used : 0;
}

// The sentences that name what differs at this moment: pointers' and ints' sizes, the byte order
// of a number drawn, each variable's size and padding, where each lies.
export function differences(t1, i1, t2, i2) {
  const n1 = t1.target.name;
  const n2 = t2.target.name;
  const said = [];
  const s1 = t1.steps[i1];
  const s2 = t2.steps[i2];
  const all1 = variablesOf(s1);
  const all2 = variablesOf(s2);
  const key = (current, { variable, frame }) => `${frame ? frameKey(current, frame) : "global"}:${variable.name}`;
  const pairs = all1.map((one) => ({ one, two: all2.find((o) => key(s2, o) === key(s1, one)) })).filter((p) => p.two);
  const named = (p) => (p.one.frame ? `${p.one.frame.function}()'s ${p.one.variable.name}` : `the global ${p.one.variable.name}`);
  // Each difference said once: the pointers (and the ints) whose size is the target's pointer
  // (or int) size are named with it, not again one by one.
  const told = new Set();
  const sizedAs = (kind, size1, size2) => pairs.filter((p) => (kind === "pointer" ? t1.layouts[p.one.variable.layout].kind === "pointer"
    : p.one.variable.type === "int") && p.one.variable.size === size1 && p.two.variable.size === size2);
  const names = (list) => list.map(named).join(list.length === 2 ? " and " : ", ");
  if (t1.target["pointer size"] !== t2.target["pointer size"]) {
    const pointers = sizedAs("pointer", t1.target["pointer size"], t2.target["pointer size"]);
    pointers.forEach((p) => told.add(p));
    said.push(`A pointer is ${t1.target["pointer size"]} bytes on ${n1} and ${t2.target["pointer size"]} on ${n2}${pointers.length ? `: ${names(pointers)} ${pointers.length === 1 ? "takes" : "take"} ${t1.target["pointer size"]} bytes here, ${t2.target["pointer size"]} there` : ""}.`);
  }
  if (t1.target["int size"] !== t2.target["int size"]) {
    const ints = sizedAs("int", t1.target["int size"], t2.target["int size"]);
    ints.forEach((p) => told.add(p));
    said.push(`An int is ${t1.target["int size"]} bytes on ${n1} and ${t2.target["int size"]} on ${n2}${ints.length ? `: ${names(ints)} ${ints.length === 1 ? "takes" : "take"} ${t1.target["int size"]} bytes here, ${t2.target["int size"]} there` : ""}.`);
  }
  if (t1.target["byte order"] !== t2.target["byte order"]) {
    // A number drawn on both, with more than one byte that is not zero, shows the order best.
    let example = "";
    for (const p of pairs) {
      for (const leaf of leavesOf(t1, p.one.variable.layout)) {
        if (!numberLeaf(leaf) || !p.one.variable.bytes) continue;
        const other = leavesOf(t2, p.two.variable.layout).find((l) => l.path === leaf.path);
        if (!other || !p.two.variable.bytes) continue;
        const b1 = hexBytes(p.one.variable.bytes).slice(leaf.offset, leaf.offset + leaf.size);
        const b2 = hexBytes(p.two.variable.bytes).slice(other.offset, other.offset + other.size);
        if (b1.filter((b) => b !== "00").length === 0) continue;
        example = `: ${named(p)}${leaf.path ? leaf.path.replace(/^(?=[^.[])/, ".") : ""} = ${p.one.variable.leaves[leaf.path]} lies as ${b1.join(" ")} on ${n1} and as ${b2.join(" ")} on ${n2}`;
        break;
      }
      if (example) break;
    }
    said.push(`${n1} is ${t1.target["byte order"]}-endian and ${n2} ${t2.target["byte order"]}-endian: the same number's bytes lie in the opposite order${example}.`);
  }
  for (const p of pairs) {
    const a = p.one.variable;
    const b = p.two.variable;
    if (a.size !== b.size && !told.has(p)) said.push(`${named(p)} (${a.type}) is ${a.size} bytes on ${n1} and ${b.size} on ${n2}.`);
    const pad1 = paddingOf(t1, a.layout);
    const pad2 = paddingOf(t2, b.layout);
    if (pad1 !== pad2) said.push(`${named(p)} holds ${pad1} bytes of padding on ${n1} and ${pad2} on ${n2}: each target aligns its members to their own size.`);
    else if (pad1) said.push(`${named(p)} holds ${pad1} bytes of padding on both.`);
  }
  const places = pairs.map((p) => ({ p, one: kindOfPlace(t1, p.one.variable), two: kindOfPlace(t2, p.two.variable) }));
  for (const { p, one, two } of places) {
    const a = p.one.variable.address;
    const b = p.two.variable.address;
    if (one !== two) said.push(`${named(p)} lies ${one}${a ? ` (${a})` : ""} on ${n1} and ${two}${b ? ` (${b})` : ""} on ${n2}.`);
  }
  const same = places.filter((x) => x.one === x.two && x.p.one.variable.address);
  if (same.length) {
    const first = same[0];
    said.push(`Where the same kind of place lies differs too: ${named(first.p)} is ${first.one} on both, at ${first.p.one.variable.address} on ${n1} and ${first.p.two.variable.address} on ${n2}.`);
  }
  // Two numbers for one address, on a target whose data has an address space of its own: what a
  // pointer holds (and printf's %p prints), and what gdb shows, the offset higher.
  for (const [t, side] of [[t1, "one"], [t2, "two"]]) {
    const offset = BigInt(t.target["data address offset"]);
    if (!offset) continue;
    const example = pairs.map((p) => p[side].variable.address).find((a) => a && BigInt(a) >= offset);
    said.push(`On ${t.target.name}, gdb (and so this page) shows a data address ${hex(offset)} above what a pointer holds and printf's %p prints${example ? `: ${example} here is ${hex(BigInt(example) - offset)} to the program` : ""} (its data has an address space of its own, beside its code's).`);
  }
  if (!said.length) said.push(`At this step ${n1} and ${n2} hold the same bytes in the same places.`);
  return said;
}

