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
lesson's sources; the browser test then checks every step, and three steps in full.

On every build, optimised or not, the trace is held to its format (walks/trace.schema.json, with
Debian's python3-jsonschema) and to what its calls, its input and its layouts must show (FORMAT,
below), and the walk to what its map of the address space must show (MAP, below: the stack pointer in the stack, locals in their own frame, globals in the
image's data, on a board everything inside the board's memories) and, where the description
names PRINTED_ADDRESSES, to the addresses that the program printed: the same run's, so the same
as gdb's. For the browser test the plan says, at each chosen step, where each variable (and each
pointer's target) lies: which section, frame or other part of the map, derived here from the
trace's addresses alone."""
import json
import os
import re
import sys
from collections import Counter

WALKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "walks")
sys.path.insert(0, WALKS)
import walk  # noqa: E402  pylint: disable=wrong-import-position


def shown_value(trace, record):
    """What the page's table shows as a value: the rule of page-common.js's shownValue()."""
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
            "output": walk_.output(index), "places": places(trace, step)}


# ---- Where things lie: the map's facts, from the trace's addresses alone ----

RED_ZONE = 128  # the bytes below the stack pointer that a function calling no other may use


def spans(trace, step):
    """The parts of the address space at a step, as (key, start, end): each section of the image
    ("section:.bss"), each shared library, the heap, the frames ("frame:<id>"), the innermost
    frame's red zone below the stack pointer and the stack above main."""
    layout = trace["address map"]
    found = []
    for section in layout["sections"]:
        start = int(section["address"], 16)
        found.append((f"section:{section['name']}", start, start + section["size"]))
    for library in layout["libraries"]:
        start = int(library["address"], 16)
        found.append((f"library:{library['name']}", start, start + library["size"]))
    if layout["heap start"] and step.get("heap end"):
        found.append(("heap", int(layout["heap start"], 16), int(step["heap end"], 16)))
    stack = step["stack"]
    for i, frame in enumerate(stack):
        low = int(frame["stack pointer"], 16)
        high = int(frame["frame top"], 16) if frame["frame top"] else low
        if i + 1 < len(stack):
            high = min(high, int(stack[i + 1]["stack pointer"], 16))
        found.append((f"frame:{frame['id']}", low, high))
    if stack:
        sp = int(stack[0]["stack pointer"], 16)
        found.append((f"redzone:{stack[0]['id']}", sp - RED_ZONE, sp))
        top = int(layout["stack top"]["address"], 16)
        found.append(("stack:above", found[-2][2], top))
    return found


def place(trace, step, where):
    """The key of the part of the map that holds an address, or None."""
    for key, start, end in spans(trace, step):
        if start <= where < end:
            return key
    return None


def places(trace, step):
    """Where the page must mark each variable of a step (by its owner's key, as the page keys
    them), each pointer's target that is no variable shown, and the stack pointer."""
    found = {}
    shown = [(int(r["address"], 16), r["size"]) for _, r in owned(step) if r["address"]]
    for owner, record in owned(step):
        if record["address"]:
            found[f"{owner}:{record['name']}"] = place(trace, step, int(record["address"], 16))
        for path, target in record["pointers"].items():
            where = int(target["address"], 16)
            if where and not any(a <= where < a + size for a, size in shown):
                key = place(trace, step, where)
                if key:
                    found[f"{owner}:{record['name']}:{path}"] = key
    if step["stack"]:
        found["sp"] = f"frame:{step['stack'][0]['id']}"
    return {key: value for key, value in found.items() if value}


def every_step(w):
    return [step for step in w.steps if step["stack"]]


def stack_pointer_in_stack(w):
    top = int(w.trace["address map"]["stack top"]["address"], 16)
    sections = w.trace["address map"]["sections"]
    for step in every_step(w):
        sp = int(step["stack pointer"], 16)
        if not sp < top or any(int(s["address"], 16) <= sp < int(s["address"], 16) + s["size"]
                               for s in sections):
            raise ValueError(f"the stack pointer {sp:#x} at line {step['line']} is not below the "
                             f"stack's top {top:#x}, or lies in a section")
    return True


def frames_stacked(w):
    top = int(w.trace["address map"]["stack top"]["address"], 16)
    for step in every_step(w):
        below = int(step["stack pointer"], 16)
        for frame in step["stack"]:
            low = int(frame["stack pointer"], 16)
            high = int(frame["frame top"], 16)
            if not below <= low <= high <= top:
                raise ValueError(f"{frame['function']}'s frame {low:#x}..{high:#x} at line "
                                 f"{step['line']} is not above the frame below it ({below:#x}) "
                                 f"and below the stack's top")
            below = high
    return True


def locals_in_own_frame(w):
    for step in every_step(w):
        for i, frame in enumerate(step["stack"]):
            for record in frame["variables"]:
                if not record["address"]:
                    continue
                key = place(w.trace, step, int(record["address"], 16))
                own = {f"frame:{frame['id']}"} | ({f"redzone:{frame['id']}"} if i == 0 else set())
                if record["argument"] and i + 1 < len(step["stack"]):
                    # An argument passed on the stack lies where the caller put it.
                    own.add(f"frame:{step['stack'][i + 1]['id']}")
                # An optimised build may describe a variable by another's bytes that hold the
                # same value (Student_Init's position by the table's own field): it lies there.
                # A build without optimisation keeps every local in its own frame, on the stack.
                inside_other = not unoptimised(w) and any(other is not record and other["address"]
                                   and 0 <= int(record["address"], 16) - int(other["address"], 16)
                                   < other["size"] for _, other in owned(step))
                if key not in own and not inside_other:
                    raise ValueError(f"{frame['function']}'s {record['name']} at "
                                     f"{record['address']} lies in {key}, not in its frame")
    return True


DATA_SECTIONS = (".data", ".bss", ".sdata", ".sbss", ".data.rel.ro", ".rodata")


def globals_in_data(w):
    for step in every_step(w):
        for record in step["globals"]:
            key = place(w.trace, step, int(record["address"], 16)) if record["address"] else None
            if key is None or not key.startswith("section:") \
                    or key.split(":", 1)[1] not in DATA_SECTIONS:
                raise ValueError(f"the global {record['name']} at {record['address']} lies in "
                                 f"{key}, not in the image's data")
    return True


def sections_apart(w):
    sections = sorted((int(s["address"], 16), s["size"], s["name"])
                      for s in w.trace["address map"]["sections"])
    for (a, size, name), (b, _, other) in zip(sections, sections[1:]):
        if a + size > b:
            raise ValueError(f"{name} and {other} overlap")
    return bool(sections)


def inside_memories(w):
    """On a board: every section, the stack and its top inside the target's memories."""
    memories = [(int(m["address"], 16), int(m["address"], 16) + m["size"])
                for m in w.trace["address map"]["memories"]]
    if not memories:
        return True
    def inside(start, end):
        return any(a <= start and end <= b for a, b in memories)
    for section in w.trace["address map"]["sections"]:
        start = int(section["address"], 16)
        if not inside(start, start + section["size"]):
            raise ValueError(f"{section['name']} lies outside the target's memories")
    top = int(w.trace["address map"]["stack top"]["address"], 16)
    for step in every_step(w):
        if not inside(int(step["stack pointer"], 16), top):
            raise ValueError(f"the stack {step['stack pointer']}..{top:#x} lies outside the memories")
    return True


def printed_addresses(description):
    """The addresses that the program prints are those gdb recorded for the variables the
    description names: the output and the memory shown come from the same run."""
    names = getattr(description, "PRINTED_ADDRESSES", [])

    def check(w):
        recorded = set()
        for name in names:
            for index in range(len(w.steps)):
                try:
                    where = w.address(index, name)
                except walk.NotFound:
                    continue
                if where is not None:
                    recorded.add(where)
        # A printed pointer is its value, which gdb shows moved by the data address offset.
        offset = w.target["data address offset"]
        # printf's %p writes hexadecimal: "0x" first in glibc and newlib, and in the Windows C
        # library as many digits as a pointer has, without it.
        digits = 2 * w.pointer_size
        printed = {int(text, 16) + offset for text in re.findall(
            rf"0x[0-9a-fA-F]+|\b[0-9a-fA-F]{{{digits}}}\b", w.output(w.last))}
        if not printed or not recorded or printed != recorded:
            raise ValueError(f"the program printed {sorted(hex(a) for a in printed)}, gdb "
                             f"recorded {sorted(hex(a) for a in recorded)} for {', '.join(names)}")
        return True
    return [(f"the addresses printed are those gdb recorded for {', '.join(names)}", check)] \
        if names else []


# What the map of every walk must show, on any build.
MAP = [
    ("the stack pointer lies in the stack, below its top and in no section", stack_pointer_in_stack),
    ("the frames lie one above the other, from the stack pointer up to the stack's top",
     frames_stacked),
    ("every variable of a frame lies in its frame (an argument passed on the stack in its "
     "caller's, the innermost function's also in the red zone below the stack pointer)",
     locals_in_own_frame),
    ("every global lies in the image's data (.data, .bss or their kin)", globals_in_data),
    ("no two sections of the image overlap", sections_apart),
    ("every section and the stack lie inside the target's memories", inside_memories),
]


def follows_schema(trace):
    """The trace as walks/trace.schema.json describes it: its first few departures, or []."""
    try:
        import jsonschema  # pylint: disable=import-outside-toplevel
    except ImportError:
        sys.exit("check_walk.py: python3-jsonschema is missing, which holds the traces to their "
                 "format: sudo apt-get install python3-jsonschema")
    with open(os.path.join(WALKS, "trace.schema.json"), encoding="utf-8") as file:
        schema = json.load(file)
    validator = jsonschema.Draft202012Validator(schema)
    found = []
    for error in list(validator.iter_errors(trace))[:3]:
        # Of a step that is neither kind of step, the departure from the kind it is nearest.
        error = jsonschema.exceptions.best_match([error])
        while error.context:
            error = jsonschema.exceptions.best_match(error.context)
        found.append(f"{'/'.join(str(p) for p in error.absolute_path) or 'the trace'}: "
                     f"{error.message[:200]}")
    return found


def calls_pair_up(w):
    """Every call the walk saw return was seen to begin before, and by main's return every call
    seen to begin has returned (as many of each function: an optimised build's tail call may
    return two calls at one step, in either order)."""
    begun, ended = Counter(), Counter()
    for index, step in enumerate(w.steps):
        begun.update(call["function"] for call in step["entered"])
        ended.update(call["function"] for call in step["returned"])
        if ended - begun:
            raise ValueError(f"at step {index} {sorted((ended - begun).elements())} returned "
                             "without having begun")
    if w.steps[-1]["ended"] == "main returned" and begun != ended:
        raise ValueError(f"{sorted((begun - ended).elements())} began and never returned")
    return "main" in begun


def input_read_grows(w):
    """The input read only grows, never past the input's end, and all of it by the end where the
    program read to the input's end."""
    text = w.trace["input text"] or ""
    reads = [step["input read"] for step in w.steps]
    if any(b < a for a, b in zip(reads, reads[1:])) or max(reads) > len(text):
        raise ValueError(f"the input read goes {reads} for an input of {len(text)} bytes")
    return True


def all_seen_at_lines(w):
    """By main's return, the walk has stood at a line of the lesson after each byte the program
    wrote and each it read: its last step at a line shows the whole output and input of the
    program's end. (A walk that lost its way in a function it could not leave, and took the
    program's end for main's return, has written everything at its very last step.)"""
    if w.steps[-1]["ended"] != "main returned" or len(w.steps) < 2:
        return True
    last, end = w.steps[-2], w.steps[-1]
    if (last["output"], last["input read"]) != (end["output"], end["input read"]):
        raise ValueError(f"the last step at a line ({last['file']}:{last['line']}) shows "
                         f"{last['output']} bytes of output and {last['input read']} of input "
                         f"read, the end {end['output']} and {end['input read']}")
    return True


def leaves_keyed(w):
    """Each layout's leaves lie in address order inside it, and they are the parts that every
    variable of that layout gives a value for."""
    for name, layout in w.trace["layouts"].items():
        ends = [(leaf["offset"], leaf["offset"] + leaf["size"]) for leaf in layout["leaves"]]
        if any(a[1] > b[0] for a, b in zip(ends, ends[1:])) or (ends and ends[-1][1] > layout["size"]):
            raise ValueError(f"the leaves of {name} do not lie one after the other inside it: {ends}")
    for step in w.steps:
        for _, record in owned(step):
            if record["where"] == "optimized out":
                continue
            paths = [leaf["path"] for leaf in w.trace["layouts"][record["layout"]]["leaves"]]
            if sorted(record["leaves"]) != sorted(paths):
                raise ValueError(f"{record['name']}'s leaves {sorted(record['leaves'])} are not its "
                                 f"layout's {paths}")
    return True


def unoptimised(w):
    return w.trace["build"]["optimisation"] == "-O0"


def hides_nothing(w):
    """A build without optimisation keeps every variable in memory, and gdb gives the value of
    every call that returns one (a function stepped over too): nothing for the page to call
    hidden by the optimiser. (main's value is the exit status, which a board may not report.)"""
    if not unoptimised(w):
        return True
    for index, step in enumerate(w.steps):
        for _, record in owned(step):
            if record["where"] in ("register", "optimized out"):
                raise ValueError(f"at step {index} {record['name']} is {record['where']}")
        for call in step["returned"]:
            if call["value"] == "<unavailable>" and call["function"] != "main":
                raise ValueError(f"at step {index} {call['function']}() returned a value gdb did not give")
    return True


def returns_leave_the_stack(w):
    """A call is said to have returned only when it has: at each step, each function has as many
    frames on the stack as at the step before, more the calls of it that began, less those that
    returned (a call stepped over begins and returns within one step, and has no frame)."""
    def frames(step):
        return Counter(frame["function"] for frame in step["stack"])
    for index in range(1, len(w.steps)):
        before, step = w.steps[index - 1], w.steps[index]
        expected = frames(before)
        expected.update(call["function"] for call in step["entered"])
        expected.subtract(call["function"] for call in step["returned"])
        expected = +expected
        if expected != frames(step):
            raise ValueError(f"at step {index} ({step['file']}:{step['line']}) the calls begun "
                             f"{[c['function'] for c in step['entered']]} and returned "
                             f"{[c['function'] for c in step['returned']]} leave "
                             f"{dict(expected)} on the stack, which holds {dict(frames(step))}")
    return True


PRINTS = re.compile(r"^(printf|puts|putchar)\s*\(")


def output_in_step(w):
    """The output at each step is what the program had written by then: after a line of the
    lesson that prints (printf, puts, putchar, in the frame that stays), the step shows more
    output than the step before (a board's console is read to its end before a step is
    recorded)."""
    for index in range(1, len(w.steps)):
        before, step = w.steps[index - 1], w.steps[index]
        if not before["stack"] or not step["stack"] or before["file"] is None:
            continue
        if before["stack"][0]["id"] != step["stack"][0]["id"]:
            continue  # the line made a call of the lesson's, or returned
        if PRINTS.match(w.line_text(index - 1)) and step["output"] <= before["output"]:
            raise ValueError(f"at step {index} line {before['line']} ({w.line_text(index - 1)}) has run, "
                             f"but the output is still {before['output']} bytes")
    return True


def left_scope(step):
    """The locals of a step whose block the line before it ended, with their frame's key."""
    for entry in step.get("left scope", []):
        yield str(entry["frame"]), entry["variable"]


def changes_marked(w):
    """Every change of a variable shown at a step is marked at the next: its bytes that differ,
    and no others, whether it is still shown there or its block has just ended (the loop's last
    test), in which case the step holds it as it is then."""
    for index in range(1, len(w.steps)):
        before, step = w.steps[index - 1], w.steps[index]
        shown = {(owner, r["name"], r["address"]): r["bytes"] for owner, r in owned(before)}
        frames = {str(frame["id"]) for frame in step["stack"]}
        now = {(owner, r["name"], r["address"]) for owner, r in list(owned(step)) + list(left_scope(step))}
        for owner, name, where in shown:
            if owner in frames and where and (owner, name, where) not in now \
                    and name not in [r["name"] for o, r in owned(step) if o == owner]:
                raise ValueError(f"at step {index} {name} has left its block, and the step does not "
                                 "hold it as the line left it")
        for owner, record in list(owned(step)) + list(left_scope(step)):
            before = shown.get((owner, record["name"], record["address"]))
            if before is None or len(before) != len(record["bytes"]):
                continue
            differ = [i // 2 for i in range(0, len(before), 2) if before[i:i + 2] != record["bytes"][i:i + 2]]
            if differ != record["changed"]:
                raise ValueError(f"at step {index} {record['name']}'s bytes {differ} differ from the "
                                 f"step before, and {record['changed']} are marked")
    return True


# What the format's parts must show on any build, beside the schema.
FORMAT = [
    ("a build without optimisation shows every variable in memory and every value returned",
     hides_nothing),
    ("a call is said to have returned only when it has left the stack", returns_leave_the_stack),
    ("after a line that prints, the step shows its output", output_in_step),
    ("every change of a variable shown at a step is marked at the next", changes_marked),
    ("every call of a lesson's function that returns was seen to begin, and each that began "
     "returns by main's return (main among them)", calls_pair_up),
    ("the input read only grows, and never past the input's end", input_read_grows),
    ("by main's return, every byte written and read was seen at a step of the lesson's lines",
     all_seen_at_lines),
    ("each layout's leaves lie in order inside it, and every variable gives a value for each",
     leaves_keyed),
]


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
    departures = follows_schema(trace)
    print(("kept:   " if not departures else "BROKEN: ") + "the trace follows walks/trace.schema.json"
          + (f" ({'; '.join(departures)})" if departures else ""))
    if departures:
        broken.append("the trace follows walks/trace.schema.json")
    promises = promises + FORMAT + MAP + printed_addresses(description)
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
