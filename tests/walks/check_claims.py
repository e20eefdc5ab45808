#!/usr/bin/env python3
"""check_claims.py <trace.json>: the checks that hold every walk's claims to its trace
(check_walk.py's FORMAT and MAP) each catch the fault they are for: a real trace, spoilt in one way a
case, must break the one check named, and the trace as recorded must keep them all."""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_walk  # noqa: E402  pylint: disable=wrong-import-position
import walk  # noqa: E402  pylint: disable=wrong-import-position


def first(trace, wanted):
    """The index of the first step (after the first) for which wanted(step before, step) holds."""
    for index in range(1, len(trace["steps"])):
        if wanted(trace["steps"][index - 1], trace["steps"][index]):
            return index
    raise LookupError("the trace has no such step")


def hidden_return(trace):
    """A value returned that gdb did not give, in a build without optimisation."""
    index = first(trace, lambda _, s: any(c["value"] not in (None, "<unavailable>") and c["function"] != "main"
                                          for c in s["returned"]))
    for call in trace["steps"][index]["returned"]:
        if call["value"] is not None:
            call["value"] = "<unavailable>"


def returned_on_stack(trace):
    """A call said to have returned at the step before its frame leaves the stack."""
    index = first(trace, lambda b, s: len(s["stack"]) < len(b["stack"]) and s["returned"])
    trace["steps"][index - 1]["returned"] = trace["steps"][index]["returned"]
    trace["steps"][index]["returned"] = []


def output_late(trace):
    """A print's output reaching the step after the next (a board's console read too soon)."""
    w = walk.Walk(trace)
    index = first(trace, lambda b, s: s["output"] > b["output"] and b["stack"] and s["stack"]
                  and b["stack"][0]["id"] == s["stack"][0]["id"]
                  and check_walk.PRINTS.match(w.line_text(trace["steps"].index(b))))
    trace["steps"][index]["output"] = trace["steps"][index - 1]["output"]


def change_unmarked(trace):
    """A variable whose bytes changed, not marked so (the loop's test step)."""
    index = first(trace, lambda _, s: any(r["changed"] for f in s["stack"] for r in f["variables"]))
    for frame in trace["steps"][index]["stack"]:
        for record in frame["variables"]:
            record["changed"] = []


def left_unheld(trace):
    """A loop's counter that leaves its block at its last test, not held as the test left it."""
    index = first(trace, lambda _, s: bool(s.get("left scope")))
    trace["steps"][index]["left scope"] = []


def local_in_static(trace):
    """A local drawn in its frame at an address of the image's data (a global's), as an optimised
    build may describe it: in a build without optimisation it lies in its frame."""
    index = first(trace, lambda _, s: s["globals"] and any(r["address"] for f in s["stack"] for r in f["variables"]))
    step = trace["steps"][index]
    record = next(r for f in step["stack"] for r in f["variables"] if r["address"])
    record["address"] = step["globals"][0]["address"]


CASES = [
    ("a build without optimisation shows every variable in memory and every value returned", hidden_return),
    ("a call is said to have returned only when it has left the stack", returned_on_stack),
    ("after a line that prints, the step shows its output", output_late),
    ("every change of a variable shown at a step is marked at the next", change_unmarked),
    ("every change of a variable shown at a step is marked at the next", left_unheld),
    ("every variable of a frame lies in its frame (an argument passed on the stack in its "
     "caller's, the innermost function's also in the red zone below the stack pointer)", local_in_static),
]


def verdicts(trace):
    found = {}
    w = walk.Walk(trace)
    for name, check in check_walk.FORMAT + check_walk.MAP:
        try:
            found[name] = bool(check(w))
        except (walk.NotFound, KeyError, IndexError, ValueError, TypeError):
            found[name] = False
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_claims.py <trace.json>")
    with open(sys.argv[1], encoding="utf-8") as file:
        trace = json.load(file)
    faults = []
    as_recorded = verdicts(trace)
    faults += [f"the trace as recorded breaks: {name}" for name, kept in as_recorded.items() if not kept]
    for name, spoil in CASES:
        if name not in as_recorded:
            faults.append(f"check_walk.py has no check '{name}'")
            continue
        spoilt = copy.deepcopy(trace)
        try:
            spoil(spoilt)
        except LookupError as error:
            faults.append(f"{spoil.__name__}: {error}")
            continue
        broken = [n for n, kept in verdicts(spoilt).items() if not kept]
        what = " ".join(spoil.__doc__.split())
        if name not in broken:
            faults.append(f"{what} passes '{name}'")
        print(f"{'caught' if name in broken else 'MISSED'}: {what}")
    if faults:
        sys.exit("check_claims.py: " + "; ".join(faults))


if __name__ == "__main__":
    main()
