#!/usr/bin/env python3
"""check_walk.py <memory-walk.py> <trace.json> <plan.json> [--generic]: holds a recorded walk to what its
lesson promises (the PROMISES of its memory-walk.py), and writes the plan of the browser test:
for each step that the description's BROWSER names, and for the screenshot's step, what the page
must show there, as gdb recorded it: the line, the named variables' values, the bytes that
changed, the pointers whose arrows must be drawn and the output so far. Also, for every step,
the line and the changed bytes, which the browser test checks at each step it passes.

With --generic (a build optimised for size, where lines merge and the optimiser keeps variables
in registers or drops them, so that the stops the lessons' promises name may not exist), only what
holds for every walk is checked: it ended with main's return, every step stands at a line of the
lesson's sources; the browser test then checks every step, and three steps in full."""
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "walks"))
import walk  # noqa: E402  pylint: disable=wrong-import-position


def shown_value(trace, record):
    """What the page's table shows as a value: the rule of page.js's shownValue()."""
    if record["where"] == "optimized out":
        return record["value"]
    layout = trace["layouts"][record["layout"]]
    return record["leaves"][""] if layout["kind"] not in ("array", "record") else record["value"]


def owned(step):
    """Every variable of a step with its owner's key, as the page keys its rows."""
    for frame in step["stack"]:
        for record in frame["variables"]:
            yield str(frame["id"]), record
    for record in step["globals"]:
        yield "global", record


def changed_bytes(step):
    return sorted(f"{owner}:{record['name']}@{offset}" for owner, record in owned(step)
                  for offset in record["changed"])


def arrows(trace, step):
    """The pointers whose target the page draws (a byte of a variable of the step, or a function
    that a pointer points at): each must have its arrow."""
    places = [(int(r["address"], 16), r["size"]) for _, r in owned(step) if r["address"]]
    found = []
    for owner, record in owned(step):
        layout = trace["layouts"][record["layout"]]
        per_record = layout["kind"] == "array" and layout.get("elements") \
            and layout["elements"][0]["kind"] == "record"
        for path, target in record["pointers"].items():
            where = int(target["address"], 16)
            if not (target.get("function") or any(a <= where < a + s for a, s in places)):
                continue
            if per_record:
                index = re.match(r"\[(\d+)\]", path).group(1)
                found.append(f"{owner}:{record['name']}[{index}]:{path}")
            else:
                found.append(f"{owner}:{record['name']}" + (f":{path}" if path else ""))
    return sorted(found)


def point(trace, walk_, index, why, names):
    step = trace["steps"][index]
    values = {}
    for name in names:
        values[name] = shown_value(trace, walk_.variable(index, name))
    return {"why": why, "step": index, "file": step["file"], "line": step["line"],
            "values": values, "changed": changed_bytes(step), "arrows": arrows(trace, step),
            "bytes": {f"{owner}:{record['name']}": record["bytes"] for owner, record in owned(step)},
            "output": walk_.output(index)}


def at_lesson_lines(w):
    return all(step["file"] in w.trace["sources"]
               and 0 < step["line"] <= len(w.trace["sources"][step["file"]].splitlines())
               for step in w.steps[:-1])


# What holds for every walk, on any build.
GENERIC = [
    ("the walk ends where main returns", lambda w: w.steps[-1].get("ended") == "main returned"),
    ("every step stands at a line of the lesson's sources", at_lesson_lines),
]


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[4:] not in ([], ["--generic"]):
        sys.exit("usage: check_walk.py <memory-walk.py> <trace.json> <plan.json> [--generic]")
    description_path, trace_path, plan_path = sys.argv[1:4]
    generic = sys.argv[4:] == ["--generic"]
    description = walk.load_description(description_path)
    with open(trace_path, encoding="utf-8") as file:
        trace = json.load(file)
    walk_ = walk.Walk(trace)
    broken = []
    promises = getattr(description, "PROMISES", [])
    if not promises:
        sys.exit(f"{description_path}: it promises nothing (PROMISES is empty)")
    browser = getattr(description, "BROWSER", [])
    if generic:
        promises = GENERIC
        third = len(trace["steps"]) // 3
        browser = [("a step a third of the way", lambda w: third, []),
                   ("a step two thirds of the way", lambda w: 2 * third, [])]
    for promise, check in promises:
        try:
            kept = bool(check(walk_))
        except (walk.NotFound, KeyError, IndexError, ValueError, TypeError) as error:
            kept = False
            promise += f" ({type(error).__name__}: {error})"
        print(("kept:   " if kept else "BROKEN: ") + promise)
        if not kept:
            broken.append(promise)
    points = []
    def screenshot(w):
        try:
            return walk.screenshot_step(description, w)
        except walk.NotFound:
            if not generic:
                raise
            return len(w.steps) // 2

    for why, chosen, names in browser + [("the README's screenshot", screenshot, [])]:
        try:
            points.append(point(trace, walk_, chosen(walk_), why, names))
        except (walk.NotFound, KeyError, IndexError) as error:
            broken.append(f"the browser check '{why}' has no step: {error}")
            print(f"BROKEN: the browser check '{why}' has no step: {error}")
    if broken:
        sys.exit(f"{description_path}: {len(broken)} promise(s) broken on {trace['target']['name']}: "
                 + "; ".join(broken))
    plan = {
        "program": trace["program"], "target": trace["target"]["name"],
        "steps": len(trace["steps"]),
        "lines": [[s["file"], s["line"]] for s in trace["steps"]],
        "changed": [changed_bytes(s) for s in trace["steps"]],
        "points": points[:-1], "screenshot": points[-1]["step"],
    }
    with open(plan_path, "w", encoding="utf-8") as file:
        json.dump(plan, file, indent=1)
        file.write("\n")
    print(f"{trace['program']}: {len(promises)} promises kept on {trace['target']['name']}, "
          f"{len(trace['steps'])} steps")


if __name__ == "__main__":
    main()
