#!/usr/bin/env python3
"""check_rare_traces.py <make_page.py> <trace.json> <plan.json> <browse.js> <node> <work folder>:
the page draws what the course's own walks seldom or never hold, made from a real trace (op-calc's)
as the recorder would write it and held to walks/trace.schema.json, then opened by browse.js at a
laptop's size (its page-audit.js holds the page to the trace at every step):
  - a walk cut before the program's end: its first half, then the last step of a cut walk (no
    exit status, the cut's sentence, which the page must show and tell at that step); the same
    where the program died of a signal in the middle of that line, or did not finish it in
    time, or where gdb lost the program there, its connection closed (the page says so, and never
    that the line ran or main returned);
  - on a board, memories named in several words (a target's COURSE_MEMORIES may name them so):
    each name on the lines the map's margin needs, none over another or outside the map;
  - a walk of the lesson's source before an edit since: its line above the story, at that size;
  - markup in what the program read and wrote and in its source ("<!--<script>", "</script>",
    "&", a line separator): the page's script runs whole and every pane is filled;
  - an input of 5 MB, beside a second target's walk of it: the page holds it once, and loads
    and steps as fast as with the small one (page-speed.js).
The plan is op-calc's, cut alike."""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_walk  # noqa: E402  pylint: disable=wrong-import-position

# A board's memories as a target may name them: several words each, one longer than the margin.
LONG_NAMES = ["program memory in flash", "working and I/O registers", "static RAM"]


def cut(trace, plan, keep, how="cut"):
    """The trace and the plan as a walk cut after `keep` steps would be, as record.py cuts one:
    where the walk holds no more steps (how "cut"), where the program died of SIGSEGV in the
    line of the step `keep` - 1 ("signal") or did not finish it in time ("stuck"), or where gdb
    lost it there (a board's emulator gone: "lost")."""
    trace = json.loads(json.dumps(trace))
    steps = trace["steps"][:keep]
    last = steps[-1]
    function = last["stack"][0]["function"]
    trace["cut"] = (f"The walk was cut after {keep} steps, at line {last['line']} of {last['file']} in "
                    f"{function}: a walk holds at most {keep} steps.")
    trace["output"] = trace["output"][:last["output"]]
    end = {"file": None, "line": None, "stack": [], "globals": [], "output": last["output"],
           "input read": last["input read"], "ended": "cut", "exit status": None,
           "entered": [], "returned": []}
    if how != "cut":
        end["unfinished"] = {"file": last["file"], "line": last["line"], "function": function}
    if how == "stuck":
        trace["cut"] = (f"Line {last['line']} of {last['file']} in {function}() did not finish "
                        "within 5 s: a loop that never ends?")
    if how == "lost":
        end["ended"] = "connection lost"
        trace["cut"] = (f"The connection to the program was lost at line {last['line']} of {last['file']} "
                        f"in {function}(): did the board end?")
    if how == "signal":
        end["ended"] = "signal"
        trace["cut"] = None
        trace["signal"] = {"name": "SIGSEGV", "meaning": "Segmentation fault"}
    steps.append(end)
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


# Text that ends or changes a script element, put where a student's program or input may put it.
MARKUP = "<!--<script>\u2028 & </script> <\\/script>\n"
# A session of 5 MB: the lesson's own, then lines the walk never reaches.
BIG_TAIL = "1,2\n3\n" * (5 * 1024 * 1024 // 6)


def marked_up(trace):
    """The trace with markup in its input's rest, at its output's end and in its sources' first
    lines, as a program that reads and prints it and a lesson that holds it would record it."""
    trace = json.loads(json.dumps(trace))
    trace["input text"] = (trace["input text"] or "") + MARKUP
    trace["output"] += MARKUP
    trace["steps"][-1]["output"] = len(trace["output"])
    trace["sources"] = {name: f"// {MARKUP.strip()} " + text for name, text in trace["sources"].items()}
    return trace


def big_input(trace):
    trace = json.loads(json.dumps(trace))
    trace["input text"] = (trace["input text"] or "") + BIG_TAIL
    return trace


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        json.dump(data, file)


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def make(make_page, html, trace_path, builds=None, lesson_folder=None):
    extra = [builds] if builds else []
    options = [f"--lesson-folder={lesson_folder}"] if lesson_folder else []
    made = subprocess.run([sys.executable, "-B", make_page, *options, html, trace_path, "lesson", *extra],
                          capture_output=True, text=True, check=False)
    if made.returncode != 0:
        sys.exit(f"check_rare_traces.py: make_page.py made no page of {trace_path}: {made.stderr.strip()}")


def browse_page(node, browse, html, plan_path, png):
    run = subprocess.run([node, browse, html, plan_path, png, "--one-size"],
                         capture_output=True, text=True, check=False)
    sys.stdout.write(run.stdout)
    sys.stderr.write(run.stderr)
    return run.returncode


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
    make(make_page, paths["html"], paths["json"])
    failed = []
    print("a walk cut before its end, a board's memories named in several words:")
    if browse_page(node, browse, paths["html"], paths["plan.json"], paths["png"]):
        failed.append("the cut walk")
    # (A trace made so still follows the format, as the recorder could write it.)
    for name, fixture in (("markup", marked_up(trace)), ("big", big_input(trace))):
        departures = check_walk.follows_schema(fixture)
        if departures:
            sys.exit(f"check_rare_traces.py: the {name} trace does not follow walks/trace.schema.json: {departures[0]}")
    for how, what in (("signal", "a program that died of SIGSEGV in a line"),
                      ("stuck", "a line that did not finish in time"),
                      ("lost", "a program that gdb lost in a line (its connection closed)")):
        print(f"{what}:")
        fixture, fixture_plan = cut(trace, plan, (len(trace["steps"]) - 1) // 2, how)
        departures = check_walk.follows_schema(fixture)
        if departures:
            sys.exit(f"check_rare_traces.py: the {how} trace does not follow walks/trace.schema.json: {departures[0]}")
        json_path, plan_file = os.path.join(work, f"{how}.json"), os.path.join(work, f"{how}.plan.json")
        write_json(json_path, fixture)
        write_json(plan_file, fixture_plan)
        make(make_page, os.path.join(work, f"{how}.html"), json_path)
        if browse_page(node, browse, os.path.join(work, f"{how}.html"), plan_file, os.path.join(work, f"{how}.png")):
            failed.append(what)
    print("a walk of the lesson's source before an edit since:")
    edited = os.path.join(work, "edited-lesson")
    for name, text in trace["sources"].items():
        write_text(os.path.join(edited, name), text + "// an edit since the walk\n")
    stale_html = os.path.join(work, "stale.html")
    make(make_page, stale_html, trace_path, lesson_folder=edited)
    with open(stale_html, encoding="utf-8") as file:
        if 'id="stale-walk"' not in file.read():
            print("WRONG: the page of a walk of the source before an edit does not say so")
            failed.append("the walk of an earlier source")
    if browse_page(node, browse, stale_html, plan_path, os.path.join(work, "stale.png")):
        failed.append("the walk of an earlier source")
    print("markup in the input, the output and the source:")
    marked = os.path.join(work, "markup", "walks", "op-calc.json")
    write_json(marked, marked_up(trace))
    make(make_page, os.path.join(work, "markup.html"), marked)
    if browse_page(node, browse, os.path.join(work, "markup.html"), plan_path, os.path.join(work, "markup.png")):
        failed.append("markup in the walk's text")
    print("an input of 5 MB, walked on two targets:")
    builds = os.path.join(work, "builds")
    big = big_input(trace)
    write_json(os.path.join(builds, "first", "walks", "op-calc.json"), big)
    write_json(os.path.join(builds, "second", "walks", "op-calc.json"),
               dict(big, target=dict(big["target"], name="a second target")))
    small_html, big_html = os.path.join(work, "small.html"), os.path.join(work, "big.html")
    make(make_page, small_html, trace_path)
    make(make_page, big_html, os.path.join(builds, "first", "walks", "op-calc.json"), builds)
    size, small_size = os.path.getsize(big_html), os.path.getsize(small_html)
    print(f"the page with the big input: {size} bytes (the input {len(big['input text'])}, "
          f"the page with the small one {small_size})")
    if size > len(json.dumps(big["input text"])) + 3 * small_size:
        print(f"WRONG: the page of two targets' walks of a {len(big['input text'])}-byte input is "
              f"{size} bytes: it holds the input more than once")
        failed.append("the big input's page size")
    if browse_page(node, browse, big_html, plan_path, os.path.join(work, "big.png")):
        failed.append("the big input's page")
    speed = subprocess.run([node, os.path.join(os.path.dirname(browse), "page-speed.js"), small_html,
                            big_html, "20"], capture_output=True, text=True, check=False)
    sys.stdout.write(speed.stdout)
    sys.stderr.write(speed.stderr)
    if speed.returncode:
        failed.append("the big input's speed")
    if failed:
        sys.exit(f"check_rare_traces.py: wrong: {', '.join(failed)}")


if __name__ == "__main__":
    main()
