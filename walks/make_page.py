#!/usr/bin/env python3
"""make_page.py [--lesson-folder=<folder>] <page.html> <trace.json> <lesson name> [<builds folder>
[<target>...]]: writes a lesson's memory walk as one self-contained HTML page: page.html beside this script with its style
(page.css), its scripts (the modules page-*.js, joined: modules(), below) and the traces put in.
The trace given comes first; with <builds folder> (the folder of the course's build folders,
build/), every trace of the same program that another build has recorded there (<builds
folder>/*/walks/<program>.json, or else its tests' walk, <builds
folder>/*/tests/walks/<program>/<program>.json) comes after it, one for each target, in the order
of the targets given (the course's, which the build passes on), other build folders after them,
so that the page switches between targets. The page needs nothing but itself: no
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

# The page's scripts are ES modules, each importing by name what it uses of the others; the one
# that starts the page is ENTRY. A page opened from the file system cannot load one module from
# another (a browser refuses file:// imports), so the page holds them joined, as plain scripts:
# modules().
ENTRY = "page-main.js"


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


# What a page's module may say of its imports and exports, as make_page.py joins them: an import
# of names from a module beside it, "import { a, b } from "./page-x.js";" (over several lines, if
# need be), at the start of a line; an export of a function or of a constant where it is defined,
# "export function f(" or "export const C =". Nothing else that starts a line with import or
# export: the page would read it otherwise than a browser reads the module.
IMPORT = re.compile(r'^import\s*\{([^}]*)\}\s*from\s*"\./([\w.-]+\.js)";[ \t]*$', re.M)
EXPORT = re.compile(r"^export (function|const) ([A-Za-z_$][\w$]*)", re.M)
OTHER = re.compile(r"^(import|export)\b.*", re.M)


class Module:
    """One of the page's modules, read: what it imports (module -> names), what it exports, and its
    text as a plain script's, each import a constant taken from what the other module exported
    (in as many lines, so that a line in the browser's console is the same line of the file)."""

    def __init__(self, name, folder=HERE):
        self.name = name
        text = read(os.path.join(folder, name))
        self.imports = {}
        for match in IMPORT.finditer(text):
            names = [word.strip() for word in match.group(1).split(",") if word.strip()]
            bad = [word for word in names if not re.fullmatch(r"[A-Za-z_$][\w$]*", word)]
            if bad:
                raise ValueError(f"{name} imports {', '.join(bad)}: the page's modules import names as they are")
            self.imports.setdefault(match.group(2), []).extend(names)
        self.exports = [match.group(2) for match in EXPORT.finditer(text)]
        for match in OTHER.finditer(EXPORT.sub(r"\1 \2", IMPORT.sub("", text))):
            if re.match(r"export\s+(let|var)\b", match.group(0)):
                raise ValueError(f"{name} exports a variable (\"{match.group(0).strip()}\"): what the page's modules "
                                 "share stays as it is (a function, or a constant)")
            raise ValueError(f"{name} says \"{match.group(0).strip()}\": the page's modules import "
                             "{ names } from \"./<file>\" and export a function or a constant where it is defined")
        self.text = EXPORT.sub(r"\1 \2", IMPORT.sub(self.imported, text))

    def imported(self, match):
        lines = match.group(0).count("\n") - match.group(1).count("\n")
        return f"const {{{match.group(1)}}} = {exports_of(match.group(2))};" + "\n" * lines


def exports_of(name):
    """The constant that holds what a module exports, on the page: page-common.js's is
    exports_page_common."""
    return "exports_" + re.sub(r"\W", "_", name[:-len(".js")])


def modules(entry=ENTRY, folder=HERE):
    """The page's modules, the entry's imports first, in the order a browser runs them: each after
    the modules it imports, in the order it imports them. A name imported that the other module
    does not export, or a module that imports itself through others, is an error: joined, its
    import would be undefined, not an error in the browser's console."""
    done = {}
    path = []

    def visit(name):
        if name in done:
            return
        if name in path:
            raise ValueError(f"the page's modules import each other in a circle: {' -> '.join(path + [name])}")
        path.append(name)
        module = Module(name, folder)
        for other, names in module.imports.items():
            visit(other)
            missing = [word for word in names if word not in done[other].exports]
            if missing:
                raise ValueError(f"{name} imports {', '.join(missing)} from {other}, which does not export it")
        path.pop()
        done[name] = module

    visit(entry)
    return list(done.values())


def script(module):
    """A module as a plain script of the page: its text in a function of its own (its names stay
    its own, as a module's do), which hands back what it exports."""
    return (f'<script>const {exports_of(module.name)} = (() => {{ "use strict"; // {module.name}\n'
            f"{module.text}return {{ {', '.join(module.exports)} }};\n}})();</script>")


def page_scripts(entry=ENTRY, folder=HERE):
    """The page's script elements, one for each module, in the order they run."""
    scripts = []
    for module in modules(entry, folder):
        for markup in ("</script", "<script", "<!--"):
            if markup in module.text.lower():
                raise ValueError(f"{module.name} holds {markup}, which would end or change its element")
        scripts.append(script(module))
    return scripts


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
    scripts = page_scripts()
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
