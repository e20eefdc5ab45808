#!/usr/bin/env python3
"""check_readme_stack.py <docs/targets.md> <target name> <trace.json>: holds what the page's part
on a board (the README's, once) says of its stack to what a walk on that board recorded: the stack
starts at the top of RAM (the address the page gives), main's stack pointer is where the page says
("or near": in the 64 bytes below it), and the linker's .stack section lies right after .bss and
only keeps room (its size the page's "<n> KiB ... for the stack")."""
import json
import re
import sys


def section_of(readme, target):
    """The README's part "### The <target>", up to the next heading of its level or above."""
    with open(readme, encoding="utf-8") as file:
        text = file.read()
    match = re.search(rf"^### The {re.escape(target)}\n(.*?)(?=^#{{1,3}} |\Z)", text, re.S | re.M)
    if not match:
        raise ValueError(f"the README has no part \"### The {target}\"")
    return " ".join(match.group(1).split())


def found(pattern, text, what):
    match = re.search(pattern, text)
    if not match:
        raise ValueError(f"the README's part says nothing of {what} (looked for /{pattern}/)")
    return match


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: check_readme_stack.py <README.md> <target name> <trace.json>")
    readme, target, trace_path = sys.argv[1:]
    wrong = []
    try:
        text = section_of(readme, target)
        with open(trace_path, encoding="utf-8") as file:
            trace = json.load(file)
        layout = trace["address map"]
        top = int(layout["stack top"]["address"], 16)
        ram = next(m for m in layout["memories"] if m["name"] == "RAM")
        ram_end = int(ram["address"], 16) + ram["size"]

        said_top = int(found(r"top of RAM \((0x[0-9a-f]+)\)", text, "the stack's top").group(1), 16)
        if not said_top == top == ram_end:
            wrong.append(f"the README puts the stack's top at {said_top:#x}; the walk's is {top:#x}, "
                         f"RAM ends at {ram_end:#x}")

        said_sp = int(found(r"stack pointer shows \((0x[0-9a-f]+) or near\)", text,
                            "main's stack pointer").group(1), 16)
        mains = [int(s["stack pointer"], 16) for s in trace["steps"]
                 if [f["function"] for f in s["stack"]] == ["main"]]
        if not mains or not all(said_sp - 64 <= sp <= said_sp + 64 and sp < top for sp in mains):
            wrong.append(f"the README puts main's stack pointer near {said_sp:#x}; the walk has "
                         f"{', '.join(hex(sp) for sp in mains) or 'no step in main alone'}")

        sections = {s["name"]: s for s in layout["sections"]}
        found(r"`\.stack` section that `objdump -h` lists right after `\.bss`", text, ".stack's place")
        kib = int(found(r"the (\d+) KiB that picolibc keeps for the stack", text, ".stack's size").group(1))
        stack, bss = sections.get(".stack"), sections.get(".bss")
        if not stack or not bss:
            wrong.append("the walk's image has no .stack or no .bss section")
        else:
            bss_end = int(bss["address"], 16) + bss["size"]
            if not bss_end <= int(stack["address"], 16) < bss_end + 8:
                wrong.append(f".stack is at {stack['address']}, not right after .bss (which ends at {bss_end:#x})")
            if stack["size"] != kib * 1024:
                wrong.append(f".stack holds {stack['size']} bytes, not the README's {kib} KiB")
            if int(stack["address"], 16) + stack["size"] > top - 1024:
                wrong.append(".stack reaches the top of RAM, where the stack really is")
    except (OSError, ValueError, KeyError, StopIteration) as error:
        sys.exit(f"check_readme_stack.py: {error}")
    if wrong:
        print("\n".join(wrong))
        sys.exit(f"check_readme_stack.py: the README's {target} part is wrong about the stack")
    print(f"the README's {target} part is right about the stack: its top {top:#x}, "
          f".stack only the linker's room")


if __name__ == "__main__":
    main()
