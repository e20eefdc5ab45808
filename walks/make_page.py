#!/usr/bin/env python3
"""make_page.py [--lesson-folder=<folder>] <page.html> <trace.json> <lesson name> [<builds folder>
[<target>...]]: writes a
lesson's memory walk as one self-contained HTML page: page.html beside this script with its style
(page.css), its scripts (SCRIPTS, below) and the traces put in. The trace given comes first; with
<builds folder> (the folder of the course's build folders, build/), every trace of the same
program that another build has recorded there (<builds folder>/*/walks/<program>.json, or else
its tests' walk, <builds folder>/*/tests/walks/<program>/<program>.json) comes after it, one for
each target, in
the order of the targets given (the course's, which the build passes on), other build folders
after them, so that the page switches between targets. The page needs nothing but itself: no
server, no network.

With --lesson-folder (the lesson's folder, as the build gives it), a page whose walk was recorded
from another version of the lesson's source than the one there now says so in one line, and how
to record it again: ./course walk remakes the pages of the targets it was not given from their
own walks, which an edit since has left behind."""
import glob
import html
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import walk  # noqa: E402  pylint: disable=wrong-import-position

# The page's scripts, in the order they run: each is a plain script, all share the page's scope.
SCRIPTS = ["page-common.js", "page-panels.js", "page-memory.js", "page-map.js", "page-compare.js",
           "page-navigation.js", "page-watch.js"]


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def candidates(program, builds, order=()):
    """Every trace of the program that a build folder in `builds` holds: made by its walks target
    or by its tests, in the course's order of targets."""
    made = os.path.join(glob.escape(builds), "*", "walks", f"{program}.json")
    tested = os.path.join(glob.escape(builds), "*", "tests", "walks", program, f"{program}.json")

    def course_order(path):
        preset = os.path.relpath(path, builds).split(os.sep)[0]
        return (order.index(preset) if preset in order else len(order), preset,
                os.sep + "tests" + os.sep in path[len(builds):])

    return sorted(glob.glob(made) + glob.glob(tested), key=course_order)


def traces_of(own, builds, order=()):
    """The trace given, then one of each other target's, in the course's order."""
    traces = [json.loads(read(own))]
    if not builds:
        return traces
    program = traces[0]["program"]
    names = {traces[0]["target"]["name"]}
    for path in candidates(program, builds, order):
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
        if trace.get("input text") != traces[0].get("input text"):
            # Walked on another session (./course walk --input): its steps would stand beside
            # steps of another run, which read other numbers and took other ways.
            print(f"make_page.py: left out {path}: it walked another input "
                  f"({trace.get('input') or 'none'}; ./course walk {program} <target> --input "
                  f"<file> walks it on the same)", file=sys.stderr)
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


# The characters that the HTML parser reads inside a script element ("</script" ends it, "<!--"
# and "<script" change how it reads the rest), the one that starts a character reference, and the
# two that end a line in JavaScript but not in JSON: each written as JSON's \u escape instead,
# which reads back as the same character. JSON has them nowhere but inside its strings.
ESCAPED = {character: f"\\u{ord(character):04x}" for character in "<>&\u2028\u2029"}


def embedded(data):
    """The page's data as JSON that no text in it (a program's input or output, a line of its
    source) can end or change the script element that holds it."""
    text = json.dumps(data, separators=(",", ":"), ensure_ascii=False)
    return re.sub("[<>&\u2028\u2029]", lambda match: ESCAPED[match.group(0)], text)


def stale_line(trace, folder, own, builds):
    """The page's line for a walk recorded from another version of the lesson's source than the
    one in `folder` now (the files that differ named), or "" where it is the same or `folder` is
    not given."""
    if not folder:
        return ""
    changed = []
    for name, text in trace["sources"].items():
        try:
            now = read(os.path.join(folder, name))
        except OSError:
            now = None
        if now != text:
            changed.append(name)
    if not changed:
        return ""
    # (The build folder the walk lies in, build/<target>/..., names the target to walk it on.)
    where = os.path.relpath(os.path.abspath(own), os.path.abspath(builds)).split(os.sep) if builds else []
    target = f" {where[0]}" if len(where) > 1 and where[0] != os.pardir else ""
    return (f"This walk was recorded from an earlier version of {' and '.join(sorted(changed))}: "
            f"./course walk {trace['program']}{target} records it again.")


def page(traces, lesson, stale=""):
    # Every trace walked the same input (traces_of leaves out the others): it is put in once, for
    # all of them (page-common.js hands it back to each), as an input may be megabytes long.
    data = {"program": traces[0]["program"], "lesson": lesson,
            "input text": traces[0].get("input text"),
            "traces": [{key: value for key, value in trace.items() if key != "input text"}
                       for trace in traces]}
    text = embedded(data)
    # Each script in an element of its own, named by its file, so that an error in the browser's
    # console points at the file it came from.
    scripts = []
    for name in SCRIPTS:
        script = read(os.path.join(HERE, name))
        for markup in ("</script", "<script", "<!--"):
            if markup in script.lower():
                raise ValueError(f"{name} holds {markup}, which would end or change its element")
        scripts.append(f"<script>// {name}\n{script}</script>")
    # A page that ./course watch makes (COURSE_WATCH in the build's environment) follows it: it
    # reads the file that the watch rewrites beside it (page-watch.js); any other page does not.
    if os.environ.get("COURSE_WATCH"):
        watch = json.dumps({"file": f"{data['program']}.watch.js"}).replace("<", "\\u003c")
        scripts.insert(0, f'<script id="walk-watch" type="application/json">{watch}</script>')
    parts = {"TITLE": html.escape(f"Memory walk: {data['program']}"), "STYLE": read(os.path.join(HERE, "page.css")),
             "SCRIPTS": "\n".join(scripts), "DATA": text,
             "STALE": f'<p id="stale-walk" role="note">{html.escape(stale)}</p>' if stale else ""}
    # One pass, so that nothing put in (a trace's text) is taken for another placeholder.
    return re.sub(r"@(TITLE|STYLE|SCRIPTS|DATA|STALE)@", lambda match: parts[match.group(1)],
                  read(os.path.join(HERE, "page.html")))


def main():
    arguments = sys.argv[1:]
    folder = None
    if arguments and arguments[0].startswith("--lesson-folder="):
        folder = arguments.pop(0).split("=", 1)[1]
    if len(arguments) < 3:
        sys.exit("usage: make_page.py [--lesson-folder=<folder>] <page.html> <trace.json> <lesson name> "
                 "[<builds folder> [<target>...]]")
    out, own, lesson = arguments[:3]
    builds = arguments[3] if len(arguments) > 3 else None
    try:
        traces = traces_of(own, builds, arguments[4:])
        text = page(traces, lesson, stale_line(traces[0], folder, own, builds))
    except (OSError, ValueError, KeyError) as error:
        sys.exit(f"make_page.py: {own}: no page: {error}")
    walk.write_whole(out, text)


if __name__ == "__main__":
    main()
