#!/usr/bin/env python3
"""page_inputs.py <walks folder> <builds folder> <program...>: notes, for each program's page,
the other build folders' traces that make_page.py would take in (each by its path, time and size),
in <walks folder>/<program>.others, rewritten only when that changes. The build runs it every
time, and a page depends on its note: so a page is made again when another build has walked its
program since, and not otherwise."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_page  # noqa: E402  pylint: disable=wrong-import-position
import walk  # noqa: E402  pylint: disable=wrong-import-position


def note(program, builds, folder):
    """The other build folders' traces of the program (this build's own tests walk the same
    target, which a page takes in only once)."""
    lines = []
    own = os.path.realpath(os.path.dirname(folder))
    for path in make_page.candidates(program, builds):
        if os.path.realpath(path).startswith(own + os.sep):
            continue
        try:
            status = os.stat(path)
        except OSError:
            continue  # gone since the glob
        lines.append(f"{path}\t{status.st_mtime_ns}\t{status.st_size}\n")
    return "".join(lines)


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: page_inputs.py <walks folder> <builds folder> <program...>")
    folder, builds, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(folder, exist_ok=True)
    for program in programs:
        path = os.path.join(folder, f"{program}.others")
        text = note(program, builds, folder)
        try:
            with open(path, encoding="utf-8") as file:
                if file.read() == text:
                    continue
        except FileNotFoundError:
            pass
        walk.write_whole(path, text)


if __name__ == "__main__":
    main()
