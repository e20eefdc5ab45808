#!/usr/bin/env python3
"""check_any_folder.py <course folder> <preset> <work folder> <playwright folder> [--edits]: the
course copied into a folder whose path holds spaces, "&", "(", ")", a quote and letters beyond
ASCII (<work folder>/Kurs & (ü)/it's here), as a student may clone it, and its memory walks made
and checked there end to end: ./course walks <preset> makes every walk and page (in a C locale,
as a student's may be, which names no letter beyond ASCII), every walk there passes its tests,
and the first lesson's page passes the browser's.

With --edits (this PC's build), ./course walk there too, as a student uses it after an edit: a
changed value shows in the new walk, a change that does not compile ends with the compiler's own
error (file:line:column) and status 1 and leaves no old page, and op-calc walks a session given
as a file (--input) and as standard input. How long a walk after an edit took is printed.

The copy holds the files that git has (those of the working tree, edits and all), or without git
every file but the build folders'. It is removed once everything has passed."""
import json
import os
import re
import shutil
import subprocess
import sys
import time

FOLDER = os.path.join("Kurs & (ü)", "it's here")


def copy_course(source, clone):
    """The course's files, as they are in the working tree, into `clone`."""
    try:
        listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], capture_output=True, check=True).stdout
        files = [name for name in listed.decode().split("\0") if name]
    except (OSError, subprocess.CalledProcessError):
        files = []
    if not files:
        # No git, or a copy that lies in another one's ignored folder (this test's own copy, in a
        # build folder), of which git lists nothing.
        for top, folders, names in os.walk(source):
            folders[:] = [f for f in folders if f not in (".git", "build", "node_modules")]
            files += [os.path.relpath(os.path.join(top, name), source) for name in names]
    for name in files:
        path = os.path.join(source, name)
        if not os.path.isfile(path):
            continue  # deleted in the working tree
        os.makedirs(os.path.dirname(os.path.join(clone, name)), exist_ok=True)
        shutil.copy2(path, os.path.join(clone, name))


class Run:
    """The commands run in the copy, each with a line that says how it went."""

    def __init__(self, clone):
        self.clone = clone
        self.wrong = []

    def __call__(self, what, command, status=0, stdin=None, **kwargs):
        started = time.monotonic()
        with open(stdin, "rb") if stdin else open(os.devnull, "rb") as given:
            run = subprocess.run(command, cwd=self.clone, stdin=given, capture_output=True,
                                 text=True, check=False, **kwargs)
        run.took = time.monotonic() - started
        if run.returncode != status:
            self.wrong.append(f"{what}: status {run.returncode}, not {status}")
            print(f"WRONG: {what} (status {run.returncode}):\n{run.stdout}{run.stderr}")
        else:
            print(f"ok:    {what} ({run.took:.1f} s)")
        return run

    def holds(self, what, kept):
        print(("ok:    " if kept else "WRONG: ") + what)
        if not kept:
            self.wrong.append(what)


def trace_of(clone, preset, program):
    with open(os.path.join(clone, "build", preset, "walks", f"{program}.json"), encoding="utf-8") as file:
        return json.load(file)


def edits(run, clone):
    """./course walk after an edit, after one that does not compile, and on given sessions."""
    source = os.path.join(clone, "3-MemoryMap", "Sources", "1-WhatsIsProblem", "main.cpp")
    page = os.path.join(clone, "build", "default", "walks", "var-address.html")
    with open(source, encoding="utf-8") as file:
        original = file.read()
    if "char num = 25;" not in original:
        run.holds("var-address's main.cpp holds 'char num = 25;' to change", False)
        return
    with open(source, "w", encoding="utf-8") as file:
        file.write(original.replace("char num = 25;", "char num = 42;"))
    walked = run("./course walk var-address after changing 25 to 42", ["./course", "walk", "var-address"])
    run.holds("the walk shows the new value: the program prints 42 and num holds 42",
              "num value: 42\n" in trace_of(clone, "default", "var-address")["output"]
              and any(r["name"] == "num" and r["leaves"].get("") == "42"
                      for s in trace_of(clone, "default", "var-address")["steps"]
                      for f in s["stack"] for r in f["variables"]))
    figure = re.search(r"walked in ([0-9.]+ s)", walked.stdout)
    print(f"figure: one lesson after an edit, ./course walk var-address: {figure.group(1) if figure else '?'}")
    with open(source, "w", encoding="utf-8") as file:
        file.write(original.replace("char num = 25;", "char num = 42"))
    broken = run("./course walk var-address after a syntax error", ["./course", "walk", "var-address"], 1)
    last = broken.stderr.rstrip("\n").splitlines()
    run.holds("it ends with the compiler's own error, at main.cpp's line and column",
              any(re.search(r"main\.cpp:\d+:\d+: error: ", line) for line in last[-4:])
              and source in broken.stderr)
    run.holds("no old page is left looking current", not os.path.exists(page))
    with open(source, "w", encoding="utf-8") as file:
        file.write(original)
    run("./course walk var-address once it compiles again", ["./course", "walk", "var-address"])
    run.holds("its page is back", os.path.exists(page))

    session = os.path.join(clone, "eine Sitzung (ü) & mehr.txt")
    with open(session, "w", encoding="utf-8") as file:
        file.write("x,3\n7,0\n3\n9,2\n2\n")
    run("./course walk op-calc --input <a file>", ["./course", "walk", "op-calc", "--input", session])
    trace = trace_of(clone, "default", "op-calc")
    run.holds("the walk is of the session given, rejected input and all, read to its end",
              trace["input text"] == "x,3\n7,0\n3\n9,2\n2\n" and trace["input"] == os.path.basename(session)
              and trace["steps"][-1]["input read"] == len(trace["input text"])
              and "Result: 18" in trace["output"] and trace["steps"][-1]["ended"] == "main returned")
    run("./course walk op-calc < <a file>", ["./course", "walk", "op-calc"], stdin=session)
    trace = trace_of(clone, "default", "op-calc")
    run.holds("standard input, a file, is walked as the session",
              trace["input"] == "standard input" and trace["input text"] == "x,3\n7,0\n3\n9,2\n2\n")
    run("./course walk op-calc at a terminal's stand-in (nothing given)", ["./course", "walk", "op-calc"])
    run.holds("without an input given, the lesson's own session is walked",
              trace_of(clone, "default", "op-calc")["input"] == "sample-session.txt")


def main():
    arguments = sys.argv[1:]
    if len(arguments) not in (4, 5) or arguments[4:] not in ([], ["--edits"]):
        sys.exit("usage: check_any_folder.py <course folder> <preset> <work folder> <playwright folder> [--edits]")
    source, preset, work, playwright = arguments[:4]
    clone = os.path.join(work, FOLDER)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(clone)
    copy_course(source, clone)
    print(f"the course copied into {clone}")
    run = Run(clone)
    configured = run(f"cmake --preset {preset}", ["cmake", "--preset", preset,
                                                  f"-DCOURSE_PLAYWRIGHT_DIR={playwright}"])
    if configured.returncode == 0:
        plain = {key: value for key, value in os.environ.items() if not key.startswith("LC_")}
        plain.update(LANG="C", LC_ALL="C")
        walks = run(f"./course walks {preset} in the C locale", ["./course", "walks", preset], env=plain)
        run.holds("every walk's page is there",
                  walks.returncode == 0 and all(
                      os.path.exists(os.path.join(clone, "build", preset, "walks", f"{p}.html"))
                      for p in open(os.path.join(clone, "build", preset, "walks.txt"),
                                    encoding="utf-8").read().split()))
        # Every walk held to its format and the lesson's promises there; of the browser's tests,
        # the first lesson's: a page reads nothing but itself, so every page opens from that path
        # as this one does. (Every browser test again would double the suite's longest part.)
        tests = ["ctest", "--test-dir", os.path.join("build", preset), "-j", "4", "--output-on-failure"]
        run(f"the walk tests of {preset} there", tests + [
            "-L", "walks", "-E", r"^walks\.any-folder$|^walks\.watch$|\.browser$|^walks\.op-calc\.session\.|^walks\.page-draws-rare-traces$"])
        with open(os.path.join(clone, "build", preset, "walks.txt"), encoding="utf-8") as file:
            first = (file.read().split() or ["(none)"])[0]
        run(f"the browser test of {first} there",
            tests + ["-R", rf"^walks\.{re.escape(first)}\.browser$", "--no-tests=error"])
        if "--edits" in arguments:
            edits(run, clone)
    if run.wrong:
        sys.exit(f"check_any_folder.py: in {clone}: " + "; ".join(run.wrong))
    shutil.rmtree(work, ignore_errors=True)
    print(f"the course works from a folder such as {FOLDER!r}")


if __name__ == "__main__":
    main()
