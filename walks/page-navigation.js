// The memory walk's page, its navigation: the buttons, the arrow keys and the slider that choose
// the step, the switch of target, the second target beside it, the way bytes are written; and
// show(), which draws the step chosen in every panel.
import { walkData, element, stepOf, startMeasuring, stopMeasuring } from "./page-common.js";
import {
  showSource, showStack, showInputOutput, showTable, showStory, scrollSource, scrollInputOutput
} from "./page-panels.js";
import { memoryModel, neededRows, fitMemory, drawMemory, scrollToFocus } from "./page-memory.js";
import { drawMap } from "./page-map.js";
import { sameMoment, sideBySide, differences } from "./page-compare.js";

// What the page shows, which only this file's functions change: the trace of the target chosen
// and the index of its step; in a side-by-side view the second target's trace and its step at
// the same line (or null); how the bytes are written ("hex", "decimal" or "char").
const view = { trace: walkData.traces[0], step: 0, other: null, otherStep: null, otherNote: "", bytes: "hex" };

// Where the page stands, for the watch: the trace shown, its step and the trace beside it.
export function shown() {
  return { trace: view.trace, step: view.step, other: view.other };
}

// The memory pane's room for pictures, in pixels: its width less its padding and PANE_INSET (its
// scroll bar, the picture's margins); side by side, SIDES_GAP between the two, each less
// SIDE_INSET. Its height less what stands above a picture: its legend (LEGEND_ROOM, or
// LEGEND_ROOM_SIDES side by side, with the target's name over each) and, side by side, what
// differs where it is not shown yet (DIFFERENCES_ROOM).
const PANE_INSET = 24;
const SIDES_GAP = 16;
const SIDE_INSET = 12;
const LEGEND_ROOM = 44;
const LEGEND_ROOM_SIDES = 70;
const DIFFERENCES_ROOM = 110;

// The memory pane's width for pictures: the whole pane, or half of it for each of two.
function pictureWidth(pane, columns) {
  const style = getComputedStyle(pane);
  const inner = pane.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - PANE_INSET;
  return columns === 2 ? (inner - SIDES_GAP) / 2 - SIDE_INSET : inner;
}

// The memory pictures laid out for the pane's width (measuring their texts), then drawn.
// Where the window is too low for the whole picture, the rows that this step does not need (no
// byte changed, no arrow) are folded, so that what it is about fits on screen together.
function layoutMemoryView() {
  const pane = document.getElementById("memory-pane");
  const t = view.trace;
  startMeasuring("memory-art");
  // The room on screen below the pane's title (and, side by side, what differs), less the
  // legend above each picture.
  const memory = document.getElementById("memory");
  const differences = document.getElementById("differences");
  const above = memory.getBoundingClientRect().top - pane.getBoundingClientRect().top + pane.scrollTop
    + (view.other && differences.hidden ? DIFFERENCES_ROOM : 0);
  const room = pane.clientHeight - above - (view.other ? LEGEND_ROOM_SIDES : LEGEND_ROOM);
  if (view.other) {
    const layouts = sideBySide(t, view.step, view.other, view.otherStep, pictureWidth(pane, 2));
    if (Math.max(...layouts.map((l) => l.height)) <= room) return layouts;
    return sideBySide(t, view.step, view.other, view.otherStep, pictureWidth(pane, 2), true);
  }
  const model = memoryModel(t, stepOf(t, view.step));
  const layouts = fitMemory([model], pictureWidth(pane, 1)).layouts;
  if (layouts[0].height <= room) return layouts;
  return fitMemory([memoryModel(t, stepOf(t, view.step), null, neededRows(model))], pictureWidth(pane, 1)).layouts;
}

function paintMemory(layouts) {
  const box = document.getElementById("memory");
  const t = view.trace;
  const notes = document.getElementById("differences");
  if (view.other) {
    const sides = layouts.map((layout, i) => {
      const side = element("div", { class: "side", "data-target": layout.model.trace.target.name });
      side.append(element("h3", {}, `${layout.model.trace.target.name} (${layout.model.trace.target["pointer size"]}-byte pointers)`));
      const inner = element("div", { class: "side-parts" });
      side.append(inner);
      drawMemory(inner, layout, i ? "memory-picture-2" : "memory-picture", view.bytes);
      return side;
    });
    box.replaceChildren(...sides);
    box.classList.add("two");
    notes.hidden = false;
    const list = element("ul", {});
    const said = differences(t, view.step, view.other, view.otherStep);
    if (view.otherNote) said.unshift(view.otherNote);
    list.append(...said.map((text) => element("li", {}, text)));
    notes.replaceChildren(element("h3", {}, `What differs between ${t.target.name} and ${view.other.target.name} here`), list);
    notes.style.maxHeight = "";
  } else {
    const inner = element("div", {});
    box.replaceChildren(inner);
    box.classList.remove("two");
    drawMemory(inner, layouts[0], "memory-picture", view.bytes);
    notes.hidden = true;
    notes.replaceChildren();
  }
  stopMeasuring();
}

// Side by side, what differs gets the room that the pictures leave in the pane (at least its own
// few lines, which scroll): all of it in view where the pictures are low.
function growDifferences() {
  const notes = document.getElementById("differences");
  if (notes.hidden) return;
  const pane = document.getElementById("memory-pane");
  // (What the pane's last section leaves below it: a pane never scrolls less than its height.)
  const bottom = pane.lastElementChild.getBoundingClientRect().bottom + pane.scrollTop;
  const spare = Math.floor(pane.getBoundingClientRect().top + pane.clientHeight - bottom - 12);
  if (spare > 0 && notes.scrollHeight > notes.clientHeight) notes.style.maxHeight = `${notes.clientHeight + spare}px`;
  // Where it still scrolls, it ends after a whole line of it: no sentence shows cut in half.
  if (notes.scrollHeight > notes.clientHeight) {
    const top = notes.getBoundingClientRect().top;
    const bottom = top + notes.clientTop + notes.clientHeight - parseFloat(getComputedStyle(notes).paddingBottom);
    const whole = [...notes.querySelectorAll("li")].map((li) => li.getBoundingClientRect().bottom).filter((b) => b <= bottom);
    // (The height without the box's border and padding, which it keeps: those show no text.)
    const style = getComputedStyle(notes);
    const inside = top + notes.clientTop + parseFloat(style.paddingTop);
    if (whole.length) notes.style.maxHeight = `${Math.floor(whole[whole.length - 1] - inside)}px`;
  }
}

function showMemory() {
  paintMemory(layoutMemoryView());
  growDifferences();
  scrollToFocus(document.getElementById("memory-pane"), [...document.querySelectorAll("#memory svg.memory-picture")]);
}

// Every panel at the step chosen. What is measured comes first (the pictures' texts), then what
// is written, then what reads the page to scroll: the browser lays the page out once a step.
function show() {
  const t = view.trace;
  const current = stepOf(t, view.step);
  // (Side by side, the panes change their widths first: the pictures are laid out for those.)
  document.body.classList.toggle("compare", Boolean(view.other));
  const layouts = layoutMemoryView();
  if (!view.other) drawMap(t, current);
  const slider = document.getElementById("slider");
  slider.max = String(t.steps.length - 1);
  slider.value = String(view.step);
  slider.setAttribute("aria-valuetext", `Step ${view.step + 1} of ${t.steps.length}`);
  document.getElementById("position").textContent = `Step ${view.step + 1} of ${t.steps.length}`;
  document.getElementById("previous").disabled = view.step === 0;
  document.getElementById("next").disabled = view.step === t.steps.length - 1;
  document.body.dataset.step = String(view.step);
  document.body.dataset.target = t.target.name;
  document.body.dataset.beside = view.other ? view.other.target.name : "";
  document.body.dataset.besideStep = view.other ? String(view.otherStep) : "";
  showSource(t, view.step);
  showStory(t, view.step);
  showStack(t, view.step);
  showInputOutput(t, view.step);
  showTable(t, view.step);
  paintMemory(layouts);
  growDifferences();
  scrollToFocus(document.getElementById("memory-pane"), [...document.querySelectorAll("#memory svg.memory-picture")]);
  scrollSource();
  scrollInputOutput();
}

// The step `index` shown (and, side by side, the other target's at the same moment). A switch of
// target says beside the source how it chose the step (`note`), where it is not the same line.
export function go(index, note = "") {
  view.step = Math.max(0, Math.min(view.trace.steps.length - 1, index));
  if (view.other) {
    const moment = sameMoment(view.trace, view.step, view.other);
    view.otherStep = moment.index;
    view.otherNote = moment.note;
    document.body.dataset.besideSame = moment.note ? "nearest" : "same";
  }
  show();
  if (note) document.getElementById("where").append(" ", element("span", { id: "switch-note" }, note));
}

export function switchTarget(index) {
  const to = walkData.traces[index];
  const moment = sameMoment(view.trace, view.step, to);
  document.body.dataset.switched = moment.note ? "nearest" : "same";
  view.trace = to;
  if (view.other === to) setBeside("");
  fillBeside();
  go(moment.index, moment.note);
}

export function setBeside(value) {
  view.other = value === "" ? null : walkData.traces[Number(value)];
  document.getElementById("beside").value = value;
}

// The second target's choices: every target but the one shown.
export function fillBeside() {
  const beside = document.getElementById("beside");
  const chosen = beside.value;
  beside.replaceChildren(element("option", { value: "" }, "nothing (the map)"));
  for (const [i, t] of walkData.traces.entries()) {
    if (t === view.trace) continue;
    beside.append(element("option", { value: String(i) }, t.target.name));
  }
  beside.value = [...beside.options].some((o) => o.value === chosen) ? chosen : "";
  beside.disabled = walkData.traces.length < 2;
  document.getElementById("beside-note").hidden = walkData.traces.length >= 2;
}

export function setUp() {
  document.getElementById("program").textContent = walkData.program;
  // The lesson's folder whole: where the header is narrow it goes on over a second line,
  // broken after a "/" (a <wbr> there), not cut short.
  document.getElementById("lesson").replaceChildren(...walkData.lesson.split("/").flatMap(
    (part, i, all) => (i < all.length - 1 ? [`${part}/`, document.createElement("wbr")] : [part])));
  const target = document.getElementById("target");
  for (const [i, t] of walkData.traces.entries()) {
    target.append(element("option", { value: String(i) }, t.target.name));
  }
  target.disabled = walkData.traces.length < 2;
  target.addEventListener("change", () => switchTarget(Number(target.value)));
  fillBeside();
  document.getElementById("beside").addEventListener("change", (event) => {
    setBeside(event.target.value);
    go(view.step);
  });
  for (const radio of document.querySelectorAll("#byte-format input")) {
    radio.addEventListener("change", () => {
      view.bytes = radio.value;
      showMemory();
    });
  }
  document.getElementById("previous").addEventListener("click", () => go(view.step - 1));
  document.getElementById("next").addEventListener("click", () => go(view.step + 1));
  document.getElementById("slider").addEventListener("input", (event) => go(Number(event.target.value)));
  document.addEventListener("keydown", (event) => {
    // The slider and the choices move with the arrow keys themselves.
    if (event.target.closest && event.target.closest("input, select, textarea")) return;
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.key === "ArrowRight") go(view.step + 1);
    else if (event.key === "ArrowLeft") go(view.step - 1);
    else if (event.key === "Home") go(0);
    else if (event.key === "End") go(view.trace.steps.length - 1);
    else return;
    event.preventDefault();
  });
  // A window made wider or narrower draws the pictures again for its width.
  let resizing = null;
  window.addEventListener("resize", () => {
    clearTimeout(resizing);
    resizing = setTimeout(() => show(), 100);
  });
  const params = new URLSearchParams(location.search);
  const beside = params.get("beside");
  if (beside !== null) {
    const i = walkData.traces.findIndex((t) => t.target.name === beside);
    if (i > 0) setBeside(String(i));
  }
  const start = Number(params.get("step"));
  go(Number.isInteger(start) && start > 0 ? start - 1 : 0);
}
