// The memory walk's page, its side panels: the source with the line just run and the next one
// marked, the call stack, the input read and the output written so far, the table of the
// variables, and the step told in words.
import {
  walkData, element, hex, variablesOf, before, shownValue, quoted, partName, leavesOf, stepOf,
  optimised
} from "./page-common.js";

function sourceOf(t, file) {
  return t.sources[file] || "";
}

// The last file a step stood in, for the steps after the program ended.
function fileAt(t, index) {
  for (let i = index; i >= 0; i--) if (t.steps[i].file) return t.steps[i].file;
  return Object.keys(t.sources)[0];
}

// How the walk ended, at its last step: the program's end, or the cut and why.
function endWords(t, last) {
  if (last.ended === "signal") return `${diedWords(t, last)}: that line never finished.`;
  if (last.ended === "cut" || last.ended === "connection lost") return `The walk stops here, before the program's end. ${t.cut}`;
  return last["exit status"] === null ? "The program has ended." : `The program has ended with exit status ${last["exit status"]}.`;
}

// "The program died of SIGSEGV (Segmentation fault) at line 11", where the program died.
function diedWords(t, last) {
  const where = last.unfinished;
  const meaning = t.signal.meaning ? ` (${t.signal.meaning})` : "";
  return `The program died of ${t.signal.name}${meaning}${where ? ` at line ${where.line} of ${where.file}, in ${where.function}()` : ""}`;
}

// The line that the step before this one stood at: the one that has just run (null at the first
// step). A step into a call stands at the callee's first line; the line that ran is the call's.
function ranLine(t, index) {
  if (index === 0) return null;
  const previous = t.steps[index - 1];
  return previous.line ? { file: previous.file, line: previous.line } : null;
}

// A line of the source, which wraps where a reader would break it: at its blanks, else after an
// opening bracket or a comma (a <wbr> there), never inside a name or a number
// (putUart(static_cast<uint8_t>(word >> 24)) in a narrow pane).
function sourceLine(text, number) {
  const line = element("li", { "data-line": number });
  const pieces = text.split(/(?<=[(<[,])(?=\S)/);
  pieces.forEach((piece, i) => {
    if (i) line.append(document.createElement("wbr"));
    line.append(piece);
  });
  return line;
}

export function showSource(t, index) {
  const current = stepOf(t, index);
  const file = fileAt(t, index);
  const list = document.getElementById("source");
  const traceIndex = String(walkData.traces.indexOf(t));
  if (list.dataset.file !== file || list.dataset.trace !== traceIndex) {
    list.replaceChildren(...sourceOf(t, file).replace(/\n$/, "").split("\n").map(
      (text, i) => sourceLine(text, i + 1)));
    list.dataset.file = file;
    list.dataset.trace = traceIndex;
  }
  document.getElementById("file-name").textContent = file;
  for (const line of list.querySelectorAll("li.current, li.ran, li.unfinished")) {
    line.classList.remove("current", "ran", "unfinished");
    line.removeAttribute("aria-current");
    line.removeAttribute("title");
  }
  // (At the end of a walk whose program stopped in the middle of a line, that line instead.)
  const ran = current.unfinished || ranLine(t, index);
  if (ran && ran.file === file) {
    const line = list.querySelector(`li[data-line="${ran.line}"]`);
    if (line) {
      line.classList.add(current.unfinished ? "unfinished" : "ran");
      line.title = !current.unfinished ? "This line has just run"
        : current.ended === "connection lost" ? "gdb lost the program in this line" : "The program never finished this line";
    }
  }
  const where = document.getElementById("where");
  if (current.line) {
    const line = list.querySelector(`li[data-line="${current.line}"]`);
    line.classList.add("current");
    line.setAttribute("aria-current", "step");
    line.title = "This line runs next";
    where.replaceChildren(element("span", { class: "key next" }, "\u25B6 next"), ` line ${current.line} runs when you step on`,
      ...(ran && ran.file === file ? ["; ", element("span", { class: "key ran" }, "\u2714 ran"), ` line ${ran.line} has just run.`] : ["."]));
  } else {
    where.replaceChildren(element("span", { id: "ended" }, current.ended === "signal"
      ? `${diedWords(t, current)}.`
      : current.ended === "cut"
        ? "The walk was cut here: the program was stopped before its end."
        : current.ended === "connection lost" ? "The walk ends here: gdb lost the program before its end."
        : `The program has ended: main returned${current["exit status"] === null ? "" : `, exit status ${current["exit status"]}`}.`));
  }
}

// The next line in the middle of the source's box (once every panel has its height: the box
// takes what the others leave).
export function scrollSource() {
  const box = document.getElementById("source-box");
  // (After the last step, the line that ran last.)
  const line = document.querySelector("#source li.current") || document.querySelector("#source li.ran, #source li.unfinished");
  if (!line) { box.scrollTop = box.scrollHeight; return; }
  const lineBox = line.getBoundingClientRect();
  const boxTop = box.getBoundingClientRect().top;
  box.scrollTop = Math.max(0, box.scrollTop + lineBox.top - boxTop - (box.clientHeight - lineBox.height) / 2);
}

export function showStack(t, index) {
  const current = stepOf(t, index);
  const list = document.getElementById("stack");
  list.replaceChildren(...current.stack.map((frame, i) => {
    const args = frame.variables.filter((v) => v.argument).map((v) => `${v.name} = ${shownValue(t, v)}`);
    return element("li", { class: i === 0 ? "innermost" : "" },
      `${frame.function}(${args.join(", ")})  at ${frame.file}:${frame.line}`);
  }));
  if (current.stack.length === 0) {
    list.replaceChildren(element("li", {}, current.ended === "signal" ? `(no frame: the program died of ${t.signal.name})`
      : current.ended === "cut" ? "(no frame: the walk was cut, and the program stopped)"
        : current.ended === "connection lost" ? "(no frame: gdb lost the program)" : "(no frame: main has returned)"));
  }
  else if (cutShort(current)) list.append(element("li", { class: "unseen" }, "(its callers, which gdb cannot see at this line)"));
}

// How much of the input the box shows before and after the place the program has reached.
const INPUT_AROUND = 2000;

// The input the program has read by this step, and what it has still to read: shown where the
// trace says what the input was (the recorder writes "input text" and each step's "input read").
export function showInputOutput(t, index) {
  const current = stepOf(t, index);
  const output = document.getElementById("output");
  output.textContent = t.output.slice(0, current.output);
  const inputText = t["input text"];
  const inputBox = document.getElementById("input-section");
  if (typeof inputText === "string") {
    inputBox.hidden = false;
    const read = Math.min(inputText.length, current["input read"]);
    const shown = document.getElementById("input");
    // Only the input around the place the program has reached: an input of megabytes, all of it
    // in the box, would be laid out again at every step, and a step would take seconds.
    const first = Math.max(0, read - INPUT_AROUND);
    const last = Math.min(inputText.length, read + INPUT_AROUND);
    if (shown.dataset.read !== String(read)) {
      const parts = [];
      if (first > 0) parts.push(element("span", { class: "elided" }, `(${first} characters before, not shown)\n`));
      parts.push(element("span", { class: "read" }, inputText.slice(first, read)),
        element("span", { class: "cursor", "aria-hidden": "true" }),
        element("span", { class: "unread" }, inputText.slice(read, last)));
      if (last < inputText.length) parts.push(element("span", { class: "elided" }, `\n(${inputText.length - last} characters more, not shown)`));
      shown.replaceChildren(...parts);
      Object.assign(shown.dataset, { read, first, last });
    }
    const from = t.input ? ` from ${t.input}` : "";
    document.getElementById("input-note").textContent = read >= inputText.length
      ? `The program has read all of its input${from} (${inputText.length} characters).`
      : `Read so far: ${read} of ${inputText.length} characters${from} (in bold); the rest, greyed, is still to come.`;
  } else {
    inputBox.hidden = true;
  }
  document.getElementById("io").classList.toggle("with-input", typeof inputText === "string");
  const twice = printedAddresses(t, output.textContent);
  const note = document.getElementById("output-note");
  note.replaceChildren(t["output note"]);
  if (twice.length) {
    note.append(" ", element("span", { class: "two-numbers" }, `It printed ${twice.map(([printed, shown]) => `${printed}, which gdb and this page show as ${shown}`).join("; ")}: ` +
      `the ${t.target.name}'s data has an address space of its own, beside its code's, and gdb shows a data address ${hex(t.target["data address offset"])} higher to tell the two apart (the pointer itself holds the lower number).`));
  }
  const cut = document.getElementById("cut");
  cut.hidden = !t.cut;
  cut.textContent = t.cut || "";
}

// The addresses that the program printed (printf's %p) and that gdb shows otherwise, on a target
// whose data has an address space of its own (the ATmega328P's RAM, which gdb shows at 0x800000
// and up): [printed, as gdb shows it], each once, where the number plus the target's offset lies
// in one of its memories.
function printedAddresses(t, printed) {
  const offset = BigInt(t.target["data address offset"]);
  if (!offset) return [];
  const found = new Map();
  for (const [text] of printed.matchAll(/\b0x[0-9a-f]+\b/gi)) {
    const shown = BigInt(text) + offset;
    const inMemory = t["address map"].memories.some((m) => shown >= BigInt(m.address) && shown < BigInt(m.address) + BigInt(m.size));
    if (BigInt(text) < offset && inMemory && !found.has(text)) found.set(text, hex(shown));
  }
  return [...found.entries()].slice(0, 3);
}

// The newest output in view, and the place in the input that the program has reached.
export function scrollInputOutput() {
  const output = document.getElementById("output");
  output.scrollTop = output.scrollHeight;
  const input = document.getElementById("input");
  const cursor = input.querySelector(".cursor");
  if (cursor && !document.getElementById("input-section").hidden) {
    input.scrollTop = Math.max(0, input.scrollTop + cursor.getBoundingClientRect().top - input.getBoundingClientRect().top - input.clientHeight / 2);
  }
}

export function showTable(t, index) {
  const current = stepOf(t, index);
  const table = document.getElementById("values");
  const head = element("tr", {});
  head.append(...["Name", "Type", "Value", "Address", "Size"].map((text) => element("th", { scope: "col" }, text)));
  const rows = [head];
  let owner = null;
  for (const { variable, frame, owner: group } of variablesOf(current)) {
    if (group !== owner) {
      owner = group;
      const heading = element("tr", { class: "group" });
      heading.append(element("th", { colspan: 5, scope: "colgroup" }, frame ? `${group}()` : group));
      rows.push(heading);
    }
    const row = element("tr", {
      "data-name": variable.name, "data-owner": group,
      class: variable.changed.length ? "changed" : "",
    });
    row.append(element("td", { class: "name" }, variable.name), element("td", { class: "type" }, variable.type),
      element("td", { class: "value" }, shownValue(t, variable)),
      element("td", { class: "address" }, variable.address || `(${variable.where})`),
      element("td", { class: "size" }, `${variable.size} byte${variable.size === 1 ? "" : "s"}`));
    rows.push(row);
  }
  // A table of headings alone would look broken: say why it is empty.
  if (rows.length === 1) {
    const none = element("tr", { class: "none" });
    none.append(element("td", { colspan: 5 }, current.stack.length
      ? "none at this step: no function on the stack has variables of its own, and the lesson has no globals"
      : current.ended === "connection lost" ? "none: gdb lost the program, and its variables with it"
        : "none: the program has ended, and its variables with it"));
    rows.push(none);
  }
  table.replaceChildren(...rows);
}

// ---- The step in words ----

// A leaf's value as the sentence writes it: text in quotes (an empty string as ""), anything else
// as the picture shows it.
function valueWords(t, variable, leaf) {
  const value = variable.leaves[leaf.path];
  if (value === undefined) return "?";
  return leaf.kind === "text" ? quoted(value) : value;
}

function bytesWords(n) {
  return `${n} byte${n === 1 ? "" : "s"}`;
}

// Whether gdb saw the stack at a step only up to a function short of main.
function cutShort(step) {
  return step.line !== null && step.stack[step.stack.length - 1].function !== "main";
}

// A value that a function returned, as the sentence writes it: gdb's finish value, but a null
// pointer said so (gdb names address 0 by the first symbol there, on a board the vector table:
// "0x0 <__vectors>" is no pointer to it).
function returnedWords(t, value) {
  if (value === null) return "";
  // (Only an optimised build hides a value so; where gdb could not give it otherwise, the page
  // says no more than that.)
  if (value === "<unavailable>") return optimised(t) ? ` (its value is hidden from gdb: this build is optimised, ${t.build.optimisation})` : "";
  const nothing = /^0x0+ <[^>]*>$/.exec(value);
  return nothing ? " 0x0, a null pointer" : ` ${value}`;
}

// The statement that a line belongs to, where one runs over several lines (gdb stops at one of
// them): its first and last line and its text on one line. A line ends a statement where its code
// (without a // comment) ends in ";", "{" or "}", or it holds none (a comment, a blank, a #line).
function statementAt(lines, line) {
  const code = (n) => (lines[n - 1] || "").replace(/\/\/.*$/, "").trim();
  const ends = (n) => n < 1 || n > lines.length || !code(n) || code(n).startsWith("#") || /[;{}]$/.test(code(n));
  let first = line;
  while (first > 1 && !ends(first - 1)) first--;
  let last = line;
  while (last < lines.length && !ends(last)) last++;
  const parts = [];
  for (let n = first; n <= last; n++) parts.push(code(n) || (lines[n - 1] || "").trim());
  return { first, last, text: parts.join(" ") };
}

// "Line 12 ran (...)" or "Lines 27-28 ran (...)": the whole statement, a long one shortened (a
// call to its name, "snprintf(...)"); `verb` what it did ("ran", "did not finish").
// What became of the line that the program stood in at the end of a walk that stopped in it.
function unfinishedVerb(current) {
  return current.ended === "connection lost" ? "was never seen to finish" : "did not finish";
}

function ranWords(statement, verb) {
  const { first, last, text } = statement;
  let shown = text;
  if (text.length > 60) {
    const call = /^([^(]{1,40})\(/.exec(text);
    shown = call ? `${call[1]}(...)` : `${text.slice(0, 57)}\u2026`;
  }
  return `${first === last ? `Line ${first}` : `Lines ${first}-${last}`} ${verb} (${shown})`;
}

function callWords(call) {
  return `${call.function}(${call.arguments.map((a) => `${a.name} = ${a.value}`).join(", ")})`;
}

// The calls that began and the functions that returned since the step before, as the recorder
// wrote them ("entered", "returned"), in sentences in the order they happened: first the calls
// that were on the stack at the step before and have returned, then each call begun, with its
// return where it also returned within the step (a function stepped over, or one the optimised
// build hides from gdb).
function callSentences(t, index) {
  const current = t.steps[index];
  const previous = t.steps[index - 1];
  // Where gdb cannot see main at a line (an optimised build's code there hides a function's
  // callers from its unwinder), the stack it shows is cut short, and the calls that seem to end
  // and begin again there are only how gdb sees it: that is told instead.
  if (cutShort(current)) {
    return [`At this line gdb cannot see past ${current.stack[current.stack.length - 1].function}() to its callers${optimised(t) ? " (the optimised build's code here hides them)" : ""}: the call stack shown is cut short.`];
  }
  if (cutShort(previous)) return ["gdb sees the whole call stack again."];
  const still = new Set(current.stack.map((f) => f.id));
  const gone = previous.stack.filter((f) => !still.has(f.id)).map((f) => f.function);
  const sentences = [];
  const within = [];
  for (const r of current.returned) {
    const at = gone.indexOf(r.function);
    if (at >= 0) {
      gone.splice(at, 1);
      // (main's value is what the program's end hands on: its exit status.)
      sentences.push(r.function === "main" && current.ended === "main returned" && r.value !== "<unavailable>"
        ? `main() returned ${r.value}: the program has ended with exit status ${r.value}.`
        : `${r.function}() returned${returnedWords(t, r.value)}.`);
    } else {
      within.push(r);
    }
  }
  for (const e of current.entered) {
    const at = within.findIndex((r) => r.function === e.function);
    if (at < 0) { sentences.push(`It called ${callWords(e)}.`); continue; }
    const [r] = within.splice(at, 1);
    sentences.push(`It called ${callWords(e)}, and ${r.function}() returned${returnedWords(t, r.value)}.`);
  }
  // (A return of a call that neither left the stack shown nor began in this step: a call whose
  // frame the optimised build hid from gdb.)
  for (const r of within) sentences.push(`${r.function}() returned${returnedWords(t, r.value)}.`);
  return sentences;
}

// What the line just run did, as sentences made from the trace: which variable's bytes changed,
// from what to what, where and how many; the calls it made, with their arguments; the functions
// that returned, with their value; what it printed and what it read.
function storyOf(t, index) {
  const current = t.steps[index];
  const sentences = [];
  if (index === 0) {
    sentences.push({ text: `${current.stack.length ? current.stack[current.stack.length - 1].function : "main"}() has just started: no line of it has run yet.` });
    return sentences;
  }
  // (A line that the program never finished, at the last step, where it died or hung in it.)
  const ran = current.unfinished || ranLine(t, index);
  const opening = ran ? ranWords(statementAt(sourceOf(t, ran.file).split("\n"), ran.line), current.unfinished ? unfinishedVerb(current) : "ran") : "The last step ran";
  const changes = [];
  // The variables shown, and those whose block the line has ended (a loop's counter after its
  // last test), which are no longer shown: what the line did to them is said all the same.
  const left = (current["left scope"] || []).map(({ frame, variable }) => ({
    variable, frame: current.stack.find((f) => f.id === frame) || null, left: true }));
  for (const { variable, frame, left: gone } of variablesOf(current).concat(left)) {
    if (!variable.changed.length) continue;
    const old = before(t, index, variable, frame ? frame.id : null);
    const changed = new Set(variable.changed);
    for (const leaf of leavesOf(t, variable.layout)) {
      let count = 0;
      for (let b = leaf.offset; b < leaf.offset + leaf.size; b++) if (changed.has(b)) count++;
      if (!count) continue;
      const where = variable.address ? `at ${hex(BigInt(variable.address) + BigInt(leaf.offset))}` : "in a register";
      const was = old ? valueWords(t, old, leaf) : "?";
      const now = valueWords(t, variable, leaf);
      const owner = frame ? `${frame.function}()'s` : "the global";
      const size = count === leaf.size ? `its ${bytesWords(leaf.size)}` : `${count} of its ${bytesWords(leaf.size)}`;
      const ended = gone ? ", and its block has ended: it is shown no more" : "";
      changes.push({ name: partName(variable, leaf.path), text: `${owner} ${partName(variable, leaf.path)} changed from ${was} to ${now} (${size} ${where})${ended}` });
    }
  }
  const parts = callSentences(t, index);
  const previous = t.steps[index - 1];
  const printed = t.output.slice(previous.output, current.output);
  const read = t["input text"] === null ? "" : t["input text"].slice(previous["input read"], current["input read"]);
  if (read) parts.push(`It read ${quoted(read)} from its input.`);
  if (printed) parts.push(`It printed ${quoted(printed)}.`);
  if (changes.length > 6) {
    // A loop that writes a whole table: the first few by name, the rest counted.
    const shown = changes.slice(0, 4);
    sentences.push({ text: `${opening}: `, changes: shown, rest: `, and ${changes.length - 4} more parts changed` });
  } else if (changes.length) {
    sentences.push({ text: `${opening}: `, changes });
  } else if (!parts.length && !current.unfinished) {
    sentences.push({ text: `${opening}: it changed no byte of the variables shown.` });
  } else {
    sentences.push({ text: `${opening}.` });
  }
  for (const part of parts) sentences.push({ text: part });
  if (!current.line && !parts.some((part) => part.startsWith("main() returned "))) sentences.push({ text: endWords(t, current) });
  return sentences;
}

export function showStory(t, index) {
  const box = document.getElementById("story");
  const nodes = [];
  for (const sentence of storyOf(t, index)) {
    if (nodes.length) nodes.push(" ");
    nodes.push(sentence.text);
    if (sentence.changes) {
      sentence.changes.forEach((change, i) => {
        if (i) nodes.push(i === sentence.changes.length - 1 && !sentence.rest ? " and " : "; ");
        nodes.push(element("span", { class: "change", "data-part": change.name }, change.text));
      });
      nodes.push(sentence.rest ? `${sentence.rest}.` : ".");
    }
  }
  box.replaceChildren(...nodes);
}

