#!/usr/bin/env python3
"""check_make_page.py <make_page.py> <trace.json>: a page takes in the walks of the same program that
other build folders recorded, made by the walks target or by their tests, one a target, and
leaves out (saying so) a trace that an older recorder made, one of another version of the
lesson's source, one of another input (its steps are of another run), or one being written now: built from copies of a real trace in made-up build
folders. And a page whose own walk was recorded from another version of the source than the
lesson's folder holds now says so in one line, naming the file and the command that walks it
again; one whose source is the folder's says nothing of it."""
import json
import os
import re
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_make_page.py <make_page.py> <trace.json>")
    make_page, own_path = sys.argv[1:]
    with open(own_path, encoding="utf-8") as file:
        own = json.load(file)
    program = own["program"]
    with tempfile.TemporaryDirectory() as builds:
        def put(relative, target, recorder=own["recorder"], text=None, sources=own["sources"],
                input_text=own.get("input text")):
            path = os.path.join(builds, *relative.split("/"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            trace = dict(own, target=dict(own["target"], name=target), recorder=recorder,
                         sources=sources, **{"input text": input_text})
            with open(path, "w", encoding="utf-8") as file:
                file.write(text if text is not None else json.dumps(trace))
            return path
        mine = put(f"mine/walks/{program}.json", own["target"]["name"])
        put(f"made/walks/{program}.json", "made by the walks target")
        put(f"tested/tests/walks/{program}/{program}.json", "made by the tests")
        old = put(f"old/walks/{program}.json", "made by an older recorder", recorder="0000")
        edited = put(f"edited/walks/{program}.json", "walked before an edit",
                     sources={name: text + "// an edit\n" for name, text in own["sources"].items()})
        put(f"writing/walks/{program}.json", "being written", text='{"program": "')
        other_input = put(f"other-input/walks/{program}.json", "walked on another input",
                          input_text=(own.get("input text") or "") + "9,9\n2\n")
        put(f"twice/walks/{program}.json", "twice")
        put(f"twice/tests/walks/{program}/{program}.json", "twice")
        page = os.path.join(builds, "page.html")
        run = subprocess.run([sys.executable, "-B", make_page, page, mine, "lesson", builds],
                             capture_output=True, text=True, check=False)
        if run.returncode != 0:
            sys.exit(f"check_make_page.py: make_page.py failed: {run.stderr.strip()}")
        with open(page, encoding="utf-8") as file:
            html = file.read()
        stale = {}
        for case, edit in (("as walked", ""), ("edited since", "// an edit\n")):
            folder = os.path.join(builds, case, "lesson")
            for name, text in own["sources"].items():
                os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
                with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
                    file.write(text + edit)
            made = subprocess.run([sys.executable, "-B", make_page, f"--lesson-folder={folder}", page, mine,
                                   "lesson", builds], capture_output=True, text=True, check=False)
            if made.returncode != 0:
                sys.exit(f"check_make_page.py: make_page.py failed: {made.stderr.strip()}")
            with open(page, encoding="utf-8") as file:
                found = re.findall(r'<p id="stale-walk"[^>]*>([^<]*)</p>', file.read())
            stale[case] = found
    data = re.search(r'<script id="walk-data"[^>]*>(.*?)</script>', html, re.S)
    if not data:
        sys.exit("check_make_page.py: the page holds no walk data")
    names = [t["target"]["name"] for t in json.loads(data.group(1).replace("<\\/", "</"))["traces"]]
    wrong = []
    expected = [own["target"]["name"], "made by the walks target", "made by the tests", "twice"]
    if sorted(names[1:]) != sorted(expected[1:]) or names[0] != expected[0]:
        wrong.append(f"the page's targets are {names}, not {expected} (this build's first)")
    if old not in run.stderr or "older recorder" not in run.stderr:
        wrong.append(f"make_page.py did not say it left out the older recorder's trace: {run.stderr!r}")
    if edited not in run.stderr or "another version of the lesson's source" not in run.stderr:
        wrong.append(f"make_page.py did not say it left out the trace of another version: {run.stderr!r}")
    if other_input not in run.stderr or "another input" not in run.stderr:
        wrong.append(f"make_page.py did not say it left out the walk of another input: {run.stderr!r}")
    files = " and ".join(sorted(own["sources"]))
    line = (f"This walk was recorded from an earlier version of {files}: ./course walk {program} mine "
            "records it again.")
    if stale["edited since"] != [line]:
        wrong.append(f"the page of a walk of the source before an edit says {stale['edited since']}, not {[line]}")
    if stale["as walked"]:
        wrong.append(f"the page of a walk of the source as it is says {stale['as walked']}")
    if wrong:
        sys.exit("check_make_page.py: " + "; ".join(wrong))
    print(f"the page takes in {len(names) - 1} other targets and leaves out the old, the edited, "
          "the other input's and the unfinished")


if __name__ == "__main__":
    main()
