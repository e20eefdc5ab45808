#!/usr/bin/env python3
"""make_page.py <page.html> <trace.json> <lesson name> [<builds folder>]: writes a lesson's memory
walk as one self-contained HTML page: page.html beside this script with page.js and the traces
put in. The trace given comes first; with <builds folder> (the folder of the course's build
folders, build/), every trace of the same program that another build has recorded there
(<builds folder>/*/walks/<program>.json, or else its tests' walk,
<builds folder>/*/tests/walks/<program>/<program>.json) comes after it, one for each target, so
that the page switches between targets. The page needs nothing but itself: no server, no
network."""
import glob
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The targets in the order the course teaches them; other build folders after them.
ORDER = ["default", "x86-32", "cortex-m3", "powerpc"]


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def candidates(program, builds):
    """Every trace of the program that a build folder in `builds` holds: made by its walks target
    or by its tests, in the course's order of targets."""
    made = os.path.join(glob.escape(builds), "*", "walks", f"{program}.json")
    tested = os.path.join(glob.escape(builds), "*", "tests", "walks", program, f"{program}.json")

    def course_order(path):
        preset = os.path.relpath(path, builds).split(os.sep)[0]
        return (ORDER.index(preset) if preset in ORDER else len(ORDER), preset,
                os.sep + "tests" + os.sep in path[len(builds):])

    return sorted(glob.glob(made) + glob.glob(tested), key=course_order)


def traces_of(own, builds):
    """The trace given, then one of each other target's, in the course's order."""
    traces = [json.loads(read(own))]
    if not builds:
        return traces
    program = traces[0]["program"]
    names = {traces[0]["target"]["name"]}
    for path in candidates(program, builds):
        if os.path.realpath(path) == os.path.realpath(own):
            continue
        try:
            trace = json.loads(read(path))
        except (OSError, ValueError):
            continue  # a trace being written by the other build now: left out
        if trace.get("program") != program or trace["target"]["name"] in names:
            continue
        if trace.get("recorder") != traces[0].get("recorder"):
            # Made by an older recorder: its trace may lack what the page draws now.
            print(f"make_page.py: left out {path}: an older recorder made it "
                  f"(./course walks makes it again)", file=sys.stderr)
            continue
        if trace.get("sources") != traces[0].get("sources"):
            # Walked before the lesson's last edit (or after it, where this one is older): the
            # page shows one version of the program.
            print(f"make_page.py: left out {path}: it walked another version of the lesson's "
                  f"source (./course walk {program} <target> walks it again)", file=sys.stderr)
            continue
        names.add(trace["target"]["name"])
        traces.append(trace)
    return traces


def page(traces, lesson):
    data = {"program": traces[0]["program"], "lesson": lesson, "traces": traces}
    # Inside a <script> element, "</" would end it: JSON allows writing it as "<\/".
    text = json.dumps(data, separators=(",", ":")).replace("</", "<\\/")
    html = read(os.path.join(HERE, "page.html"))
    html = html.replace("@TITLE@", f"Memory walk: {data['program']}")
    html = html.replace("@SCRIPT@", read(os.path.join(HERE, "page.js")))
    return html.replace("@DATA@", text)


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit("usage: make_page.py <page.html> <trace.json> <lesson name> [<builds folder>]")
    out, own, lesson = sys.argv[1:4]
    builds = sys.argv[4] if len(sys.argv) == 5 else None
    try:
        html = page(traces_of(own, builds), lesson)
    except (OSError, ValueError, KeyError) as error:
        sys.exit(f"make_page.py: {own}: no page: {error}")
    temporary = out + ".new"
    with open(temporary, "w", encoding="utf-8") as file:
        file.write(html)
    os.replace(temporary, out)


if __name__ == "__main__":
    main()
