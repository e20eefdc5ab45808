#!/usr/bin/env python3
"""check_recorder_fields.py <make_page.py> <trace.json> <plan.json> <browse.js> <node> <work folder>:
the page draws what the recorder may add to a trace, which today's traces lack: each layout's
leaves, the calls entered (with their arguments) and the functions returned (with their value)
at each step, the input the program reads and how much of it each step has read, the target's
notes on reading its addresses, and the line that says a walk was cut. The fields are put into a
copy of a real trace (op-calc's, which reads input), the page is made of it, and browse.js holds
the page to them at a laptop's size (its page-audit.js checks each field where the trace has it)."""
import json
import os
import subprocess
import sys

NOTE = "On this target the data's addresses read 0x800000 plus the address in RAM."
CUT = "after step {n}, where a walk stops at the latest: the program had more to do"


def leaves(node):
    if node["kind"] == "array":
        return [leaf for element in node["elements"] for leaf in leaves(element)]
    if node["kind"] == "record":
        return [leaf for field in node["fields"] for leaf in leaves(field["node"])]
    return [{key: node.get(key) for key in ("path", "offset", "size", "kind", "type")}]


def with_fields(trace, input_text):
    trace = json.loads(json.dumps(trace))
    for layout in trace["layouts"].values():
        layout["leaves"] = leaves(layout)
    trace["target"]["notes"] = [NOTE]
    trace["input text"] = input_text
    steps = trace["steps"]
    trace["cut"] = CUT.format(n=len(steps))
    previous = None
    for index, step in enumerate(steps):
        # How much input each step has read: growing with the output, all of it by the end.
        step["input read"] = len(input_text) * index // max(1, len(steps) - 1)
        entered, returned = [], []
        if previous is not None:
            ids = {frame["id"] for frame in step["stack"]}
            old = {frame["id"] for frame in previous["stack"]}
            # A made-up value a function returned, told apart by its step.
            returned = [{"function": frame["function"], "value": str(index)}
                        for frame in previous["stack"] if frame["id"] not in ids]
            entered = [{"function": frame["function"],
                        "arguments": [{"name": v["name"], "value": v["leaves"].get("", v["value"])}
                                      for v in frame["variables"] if v["argument"]]}
                       for frame in reversed(step["stack"]) if frame["id"] not in old]
        step["entered"] = entered
        step["returned"] = returned
        previous = step
    return trace


def main():
    if len(sys.argv) != 7:
        sys.exit("usage: check_recorder_fields.py <make_page.py> <trace.json> <plan.json> <browse.js> <node> <work folder>")
    make_page, trace_path, plan, browse, node, work = sys.argv[1:]
    with open(trace_path, encoding="utf-8") as file:
        trace = json.load(file)
    if not trace.get("input"):
        sys.exit(f"check_recorder_fields.py: {trace_path} reads no input: it cannot show an input read")
    os.makedirs(work, exist_ok=True)
    fixture = os.path.join(work, "with-recorder-fields.json")
    with open(fixture, "w", encoding="utf-8") as file:
        json.dump(with_fields(trace, "7,3\n0\n-7,2\n3\n"), file)
    page = os.path.join(work, "with-recorder-fields.html")
    made = subprocess.run([sys.executable, "-B", make_page, page, fixture, "lesson"], check=False)
    if made.returncode != 0:
        sys.exit("check_recorder_fields.py: make_page.py made no page of the trace with the recorder's fields")
    run = subprocess.run([node, browse, page, plan, os.path.join(work, "with-recorder-fields.png"), "--one-size"],
                         capture_output=True, text=True, check=False)
    sys.stdout.write(run.stdout)
    sys.stderr.write(run.stderr)
    sys.exit(run.returncode)


if __name__ == "__main__":
    main()
