// The memory walk's page, when ./course watch made it (walks/watch.py): the page follows the
// lesson's source as the student edits it. The watch rewrites <program>.watch.js beside the page
// after every save; the page loads that file twice a second, as a script element added anew (a
// page opened from the file system may load a script beside it, where fetch() is refused, and
// the same works over http://). When the walk was made again, its generation has grown: the page
// reloads itself and comes back at the same line of the source (or the step nearest it), on the
// same target. Where the source no longer builds, the page says so and keeps the walk it has.
// A page made otherwise (./course walk, the tests) has no "walk-watch" element and does nothing
// here.
import { walkData, element } from "./page-common.js";
import { go, switchTarget, setBeside, fillBeside, shown } from "./page-navigation.js";

// The step of the walk `t` nearest to where the page stood: the same line of the same file, the
// stop there nearest the old step's number; else the nearest line of that file; else the same
// number of step.
function nearestStep(t, place) {
  const distance = (a, b) => Math.abs(a - b);
  let best = null;
  for (const [i, step] of t.steps.entries()) {
    if (step.file !== place.file || step.line === null) continue;
    const key = [distance(step.line, place.line), distance(i, place.step)];
    if (!best || key[0] < best.key[0] || (key[0] === best.key[0] && key[1] < best.key[1])) best = { i, key };
  }
  return best ? best.i : Math.min(place.step, t.steps.length - 1);
}

// Back where the page stood before it reloaded itself (written after "#" in its address, which a
// reload keeps wherever the page comes from).
function comeBack(saved) {
  const target = walkData.traces.findIndex((t) => t.target.name === saved.get("target"));
  if (target > 0) {
    document.getElementById("target").value = String(target);
    switchTarget(target);
  }
  const beside = walkData.traces.findIndex((t) => t.target.name === saved.get("beside"));
  if (beside >= 0 && walkData.traces[beside] !== shown().trace) {
    fillBeside();
    setBeside(String(beside));
  }
  go(nearestStep(shown().trace, { file: saved.get("file"), line: Number(saved.get("line")), step: Number(saved.get("step")) }));
}

function reloadAt(generation) {
  const here = shown();
  const step = here.trace.steps[here.step];
  const place = new URLSearchParams({ watch: String(generation), target: here.trace.target.name,
    beside: here.other ? here.other.target.name : "", file: step.file || "", line: String(step.line || 0),
    step: String(here.step) });
  history.replaceState(null, "", `${location.pathname}${location.search}#${place}`);
  location.reload();
}

export function followWatch() {
  const marker = document.getElementById("walk-watch");
  if (!marker) return;
  const file = JSON.parse(marker.textContent).file;
  const saved = new URLSearchParams(location.hash.slice(1));
  // The generation of the walk this page shows: the one it reloaded for, else the first it reads.
  let shows = null;
  if (saved.has("watch")) {
    shows = Number(saved.get("watch"));
    history.replaceState(null, "", `${location.pathname}${location.search}`);
    comeBack(saved);
  }
  const status = element("p", { id: "watch-status", role: "status" });
  document.querySelector("header").after(status);
  // (Written only when it changes: a screen reader reads a live region out at each change.)
  const say = (kind, text) => {
    if (status.className === kind && status.textContent === text) return;
    status.className = kind;
    status.textContent = text;
  };
  say("", "Following ./course watch: this page shows each save of the lesson.");
  // (The one name that the page gives the window: the file that the watch rewrites calls it,
  // courseWatch({...}), as walks/watch.py writes it.)
  window.courseWatch = (state) => {
    if (shows === null) shows = state.generation;
    if (state.generation > shows) {
      say("", "The lesson was saved: the new walk is loading.");
      reloadAt(state.generation);
      return;
    }
    const checks = state.said.join("; ");
    if (state.broken) {
      say("broken", `The source no longer builds (${state.time}): ${state.broken}. This page shows the program as it last built.`);
    } else if (state["walk failed"]) {
      say("broken", `The source builds, but its walk failed (${state.time}): ${state["walk failed"]}. This page shows the walk before.`);
    } else {
      say("", `Following ./course watch: walked at ${state.time}. ${checks}.`);
    }
  };
  const read = () => {
    const script = document.createElement("script");
    // (A new address each time: neither the browser nor a server hands back the last one.)
    script.src = `${encodeURIComponent(file)}?${Date.now()}`;
    script.onload = () => {
      script.remove();
      setTimeout(read, 500);
    };
    script.onerror = () => {
      script.remove();
      say("ended", "./course watch has ended: this page no longer follows the lesson's source.");
    };
    document.head.append(script);
  };
  read();
}
