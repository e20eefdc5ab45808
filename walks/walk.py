"""What a lesson's memory-walk.py may say, and the helpers its promises use.

A lesson that has memory to show holds memory-walk.py, a small Python module that the walk's
tools load by path. Every name in it is optional but PROMISES:

    INPUT = "sample-session.txt"   the file, in the lesson folder, that the program reads as its
                                   standard input (default: none, an empty input)
    STEP_OVER = ["readOperands"]   lesson functions the walk steps over, not into
    IN_HEX = ["word"]              variables whose numbers are shown in hex, not decimal
    GLOBALS = ["operations"]       the globals to show (default: every variable that the lesson's
                                   sources define outside a function)
    MAX_STEPS = 400                where the walk is cut at the latest (default: DEFAULT_MAX_STEPS)
    SCREENSHOT = ("line text", n)  the step that the README's screenshot shows: the n-th stop at
                                   the line that holds the text (n from 1)
    PROMISES = [(promise, check)]  what the lesson promises of its walk, in its own words: check
                                   takes a Walk (below) and is true when the promise holds
    PRINTED_ADDRESSES = ["num"]    variables whose address the program prints (with %p): on every
                                   build, the addresses printed must be those gdb recorded
    BROWSER = [(why, step, names)] steps at which the browser test checks the page: step takes a
                                   Walk and returns a step's index; at it the page must mark the
                                   step's line, show the named variables' values as gdb recorded
                                   them, and mark exactly the bytes that changed

A promise or a step that cannot be found fails with a message that names the description file.
"""
import hashlib
import importlib.util
import os
import tempfile

DESCRIPTION_FILE = "memory-walk.py"
# The most steps a walk holds, where its description does not say: a longer session is cut there,
# as a page of more steps would be slow to step through and to load.
DEFAULT_MAX_STEPS = 1000


# The files that make a trace, listed once for the recorder and the build alike (the list says
# which and why): the build records the walks again when one changes, and a trace's "recorder"
# is their digest.
RECORDER_LIST = "recorder-files.txt"


def recorder_files():
    """The paths of the files that make a trace, as RECORDER_LIST names them."""
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    with open(os.path.join(here, RECORDER_LIST), encoding="utf-8") as file:
        names = [line.strip() for line in file]
    return [os.path.join(root, *name.split("/")) for name in names if name and not name.startswith("#")]


def recorder_version():
    """Which recorder this is: a digest of the files that make a trace (recorder_files()). A page takes in another build folder's trace only if the same
    recorder made it, as an older one's traces lack what the page now draws."""
    digest = hashlib.sha256()
    for path in recorder_files():
        with open(path, "rb") as file:
            digest.update(file.read())
    return digest.hexdigest()[:16]


def write_whole(path, text):
    """Writes the file whole or not at all: into a temporary file of a name no other walk uses,
    beside it, then renamed over it. A reader (a page being made, a browser) sees the old file or
    the new, never half of one; a walk stopped or run twice at once leaves no mixture."""
    folder, name = os.path.split(os.path.abspath(path))
    handle, temporary = tempfile.mkstemp(prefix=f".{name}.", suffix=".new", dir=folder)
    try:
        with os.fdopen(handle, "w", encoding="utf-8") as file:
            file.write(text)
        # (mkstemp's file is its owner's alone: the mode open() would have given it.)
        mask = os.umask(0)
        os.umask(mask)
        os.chmod(temporary, 0o666 & ~mask)
        os.replace(temporary, path)
    except BaseException:
        try:
            os.remove(temporary)
        except OSError:
            pass
        raise


def load_description(path):
    """The lesson's description, loaded by its path (its folder name is no Python name)."""
    spec = importlib.util.spec_from_file_location("memory_walk", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class NotFound(Exception):
    """A step, a variable or a line that a promise asked for is not in the walk."""


class Walk:
    """A recorded walk, as a lesson's promises read it. Steps are numbered from 0."""

    def __init__(self, trace):
        self.trace = trace
        self.steps = trace["steps"]
        self.target = trace["target"]
        self.pointer_size = self.target["pointer size"]
        self.int_size = self.target["int size"]
        self.little_endian = self.target["byte order"] == "little"

    # -- Where --
    def line_text(self, index):
        """The source text of the line at which step `index` stands ("" once the program ended)."""
        step = self.steps[index]
        if step["file"] is None:
            return ""
        return self.trace["sources"][step["file"]].splitlines()[step["line"] - 1].strip()

    def function(self, index):
        stack = self.steps[index]["stack"]
        return stack[0]["function"] if stack else None

    def all_at(self, text, function=None):
        """Every step that stands at a line holding `text` (in `function`, if given)."""
        return [i for i in range(len(self.steps)) if text in self.line_text(i)
                and (function is None or self.function(i) == function)]

    def at(self, text, occurrence=1, function=None):
        """The `occurrence`-th step (from 1) at a line holding `text`."""
        found = self.all_at(text, function)
        if len(found) < occurrence:
            raise NotFound(f"no stop number {occurrence} at a line holding {text!r} "
                           f"(there are {len(found)})")
        return found[occurrence - 1]

    def after(self, text, occurrence=1, function=None):
        """The step right after the `occurrence`-th stop at `text`: when that line has run."""
        index = self.at(text, occurrence, function) + 1
        if index >= len(self.steps):
            raise NotFound(f"no step after {text!r}")
        return index

    def back_in(self, index, function):
        """The first step after `index` at which `function` runs again: where a call it makes at
        step `index` has returned."""
        for i in range(index + 1, len(self.steps)):
            if self.function(i) == function:
                return i
        raise NotFound(f"{function} does not run again after step {index}")

    @property
    def last(self):
        """The last step: the program has ended."""
        return len(self.steps) - 1

    # -- What --
    def variable(self, index, name, function=None):
        """The variable `name` at step `index`: from the innermost frame out (or `function`'s
        frame), then the globals."""
        step = self.steps[index]
        for frame in step["stack"]:
            if function is not None and frame["function"] != function:
                continue
            for record in frame["variables"]:
                if record["name"] == name:
                    return record
        if function is None:
            for record in step["globals"]:
                if record["name"] == name:
                    return record
        raise NotFound(f"no variable {name!r} at step {index} (line {self.line_text(index)!r})")

    def value(self, index, name, path="", function=None):
        """The value of a variable, or of one of its leaves ("[3]", "[2].age"), as the page shows
        it: a number as decimal text, a pointer as hex, a function pointer as the function's name."""
        record = self.variable(index, name, function)
        if path not in record["leaves"]:
            raise NotFound(f"{name} has no part {path!r}")
        return record["leaves"][path]

    def number(self, index, name, path="", function=None):
        return int(self.value(index, name, path, function), 0)

    def address(self, index, name, function=None):
        record = self.variable(index, name, function)
        return int(record["address"], 16) if record["address"] else None

    def memory(self, index, name, function=None):
        """The bytes of a variable as they lie in memory, lowest address first."""
        return list(bytes.fromhex(self.variable(index, name, function)["bytes"]))

    def changed(self, index, name, function=None):
        """The offsets of the variable's bytes that changed at this step (since the last one)."""
        return self.variable(index, name, function)["changed"]

    def layout(self, index, name, function=None):
        return self.trace["layouts"][self.variable(index, name, function)["layout"]]

    def changed_parts(self, index, name, function=None):
        """The leaves of a variable ("[3]", "[1].age") whose bytes changed at this step."""
        changed = set(self.changed(index, name, function))
        return [leaf["path"] for leaf in self.layout(index, name, function)["leaves"]
                if changed & set(range(leaf["offset"], leaf["offset"] + leaf["size"]))]

    def output(self, index):
        """What the program has written by this step."""
        return self.trace["output"][:self.steps[index]["output"]]

    def exit_status(self):
        return self.steps[-1].get("exit status")


def screenshot_step(description, walk_):
    """The step that the README's screenshot shows (default: the middle of the walk)."""
    chosen = getattr(description, "SCREENSHOT", None)
    if chosen is None:
        return len(walk_.steps) // 2
    text, occurrence = chosen
    return walk_.at(text, occurrence)


def unfinished(trace):
    """Where the program of a walk stopped in the middle of a line, in one line ("the program died
    of SIGSEGV at line 11 of main.cpp"), or where gdb lost it, or None where it ran to its end (or
    to a walk's most steps)."""
    last = trace["steps"][-1]
    where = last.get("unfinished")
    at = f" at line {where['line']} of {where['file']}" if where else ""
    if last["ended"] == "signal":
        meaning = f" ({trace['signal']['meaning']})" if trace["signal"]["meaning"] else ""
        return f"the program died of {trace['signal']['name']}{meaning}{at}"
    if where or last["ended"] == "connection lost":
        # (The line that did not finish, and for how long, or where gdb lost the program: the
        # cut's sentence.)
        return trace["cut"][0].lower() + trace["cut"][1:]
    return None


def main():
    """walk.py inputs <memory-walk.py...>: each description's INPUT, one a line ("-" for none), for
    the build, which records a walk again when its input changes.
    walk.py unfinished <trace.json>: where the walk's program stopped in the middle of a line, in
    one line, and status 1; nothing and status 0 where it ran to its end (./course walk)."""
    import json  # pylint: disable=import-outside-toplevel
    import sys  # pylint: disable=import-outside-toplevel
    if len(sys.argv) == 3 and sys.argv[1] == "unfinished":
        with open(sys.argv[2], encoding="utf-8") as file:
            said = unfinished(json.load(file))
        if said:
            print(said)
        sys.exit(1 if said else 0)
    if len(sys.argv) < 2 or sys.argv[1] != "inputs":
        sys.exit("usage: walk.py inputs <memory-walk.py...> | unfinished <trace.json>")
    for path in sys.argv[2:]:
        print(getattr(load_description(path), "INPUT", None) or "-")


if __name__ == "__main__":
    main()
