#!/usr/bin/env python3
"""check_rare_traces.py <make_page.py> <trace.json> <plan.json> <browse.js> <node> <work folder>:
the page draws what the course's own walks seldom or never hold, made from a real trace (op-calc's)
as the recorder would write it and held to walks/trace.schema.json, then opened by browse.js at a
laptop's size (its page-audit.js holds the page to the trace at every step):
  - a walk cut before the program's end: its first half, then the last step of a cut walk (no
    exit status, the cut's sentence, which the page must show and tell at that step);
  - on a board, memories named in several words (a target's COURSE_MEMORIES may name them so):
    each name on the lines the map's margin needs, none over another or outside the map.
The plan is op-calc's, cut alike."""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_walk  # noqa: E402  pylint: disable=wrong-import-position

# A board's memories as a target may name them: several words each, one longer than the margin.
LONG_NAMES = ["program memory in flash", "working and I/O registers", "static RAM"]


def cut(trace, plan, keep):
    """The trace and the plan as a walk cut after `keep` steps would be: as record.py cuts one."""
    trace = json.loads(json.dumps(trace))
    steps = trace["steps"][:keep]
    last = steps[-1]
    trace["cut"] = (f"The walk was cut after {keep} steps, at line {last['line']} of {last['file']} in "
                    f"{last['stack'][0]['function']}: a walk holds at most {keep} steps.")
    trace["output"] = trace["output"][:last["output"]]
    steps.append({"file": None, "line": None, "stack": [], "globals": [], "output": last["output"],
                  "input read": last["input read"], "ended": "cut", "exit status": None,
                  "entered": [], "returned": []})
    trace["steps"] = steps
    plan = dict(plan, steps=keep + 1, lines=plan["lines"][:keep] + [[None, None]],
                changed=plan["changed"][:keep] + [[]], screenshot=min(plan["screenshot"], keep - 1),
                points=[point for point in plan["points"] if point["step"] < keep])
    return trace, plan


def renamed(trace):
    """The trace with its board's memories named in several words."""
    for memory, name in zip(trace["address map"]["memories"], LONG_NAMES):
        memory["name"] = name
    return trace


def main():
    if len(sys.argv) != 7:
        sys.exit("usage: check_rare_traces.py <make_page.py> <trace.json> <plan.json> <browse.js> <node> <work folder>")
    make_page, trace_path, plan_path, browse, node, work = sys.argv[1:]
    try:
        with open(trace_path, encoding="utf-8") as file:
            trace = json.load(file)
        with open(plan_path, encoding="utf-8") as file:
            plan = json.load(file)
    except (OSError, ValueError) as error:
        sys.exit(f"check_rare_traces.py: {error}")
    if len(trace["steps"]) < 6:
        sys.exit(f"check_rare_traces.py: {trace_path} has {len(trace['steps'])} steps: too few to cut")
    fixture, fixture_plan = cut(renamed(trace), plan, (len(trace["steps"]) - 1) // 2)
    departures = check_walk.follows_schema(fixture)
    if departures:
        sys.exit(f"check_rare_traces.py: the cut trace does not follow walks/trace.schema.json: {departures[0]}")
    os.makedirs(work, exist_ok=True)
    paths = {name: os.path.join(work, f"rare.{name}") for name in ("json", "plan.json", "html", "png")}
    with open(paths["json"], "w", encoding="utf-8") as file:
        json.dump(fixture, file)
    with open(paths["plan.json"], "w", encoding="utf-8") as file:
        json.dump(fixture_plan, file)
    made = subprocess.run([sys.executable, "-B", make_page, paths["html"], paths["json"], "lesson"], check=False)
    if made.returncode != 0:
        sys.exit("check_rare_traces.py: make_page.py made no page of the cut trace")
    run = subprocess.run([node, browse, paths["html"], paths["plan.json"], paths["png"], "--one-size"],
                         capture_output=True, text=True, check=False)
    sys.stdout.write(run.stdout)
    sys.stderr.write(run.stderr)
    sys.exit(run.returncode)


if __name__ == "__main__":
    main()
