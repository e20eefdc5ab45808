#!/usr/bin/env python3
"""check_any_folder.py <course folder> <preset> <work folder> <playwright folder> [--edits]: the
course copied into a folder whose path holds spaces, "&", "(", ")", a quote and letters beyond
ASCII (<work folder>/Kurs & (ü)/it's here), as a student may clone it, and its memory walks made
and checked there end to end: ./course walks <preset> makes every walk and page (in a C locale,
as a student's may be, which names no letter beyond ASCII), every walk there passes its tests,
and the first lesson's page passes the browser's.

With --edits (this PC's build), ./course walk there too, as a student uses it after an edit: a
changed value shows in the new walk, a change that does not compile ends with the compiler's own
error (file:line:column) and status 1 and leaves no old page, a page not walked again after an
edit walked on another target says that its walk is of an earlier source, op-calc walks a session given
as a file (--input) and as standard input, and a lesson that dies of a signal ends its walk at
the line, in one line, with status 1. How long a walk after an edit took is printed.

On every target, ./course walk there stopped by Ctrl+C, a closed terminal and kill ends all it
started and keeps the page before; two walks at once both end well (one waits); a lesson with a
loop that never ends ends its walk in seconds, with one line that says where.

The copy holds the files that git has (those of the working tree, edits and all), or without git
every file but the build folders'. It is removed once everything has passed."""
import json
import os
import re
import resource
import selectors
import shutil
import signal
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


def targets_on_page(page):
    """The targets whose walks a page offers (the traces in its data)."""
    with open(page, encoding="utf-8") as file:
        text = file.read()
    found = re.search(r'<script id="walk-data" type="application/json">(.*?)</script>', text, re.S)
    return [t["target"]["name"] for t in json.loads(found.group(1).replace("<\\/", "</"))["traces"]] if found else []


def another_target(clone):
    """A target beside this PC's whose walks this machine can make without installing anything
    (./course walk would install what it lacks): its packages all installed. None without one."""
    for target in ("x86-32", "avr", "cortex-m3", "stm32f1", "powerpc"):
        listed = subprocess.run(["./course", "packages", f"walk-{target}"], cwd=clone, capture_output=True,
                                text=True, check=False)
        names = listed.stdout.split()
        if listed.returncode != 0 or not names:
            continue
        status = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Abbrev}\n", *names],
                                capture_output=True, text=True, check=False)
        if status.returncode == 0 and all(line.startswith("ii") for line in status.stdout.splitlines()):
            return target
    return None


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
    # The edit walked on a second target: this PC's page, made before, offers that walk too.
    other = another_target(clone)
    if other is None:
        print("skipped: no other target's packages are all installed here: the PC's page is not seen "
              "to take in another target's walk of the edit")
    else:
        run(f"./course walk var-address {other} after the edit", ["./course", "walk", "var-address", other])
        name = trace_of(clone, other, "var-address")["target"]["name"]
        run.holds(f"this PC's page of the edit offers {name}'s walk of it too",
                  name in targets_on_page(page))
        # Another edit walked there alone: this PC's page, made again from its own walk, says that
        # its walk is of the source before it.
        with open(source, "w", encoding="utf-8") as file:
            file.write(original.replace("char num = 25;", "char num = 43;"))
        run(f"./course walk var-address {other} after another edit", ["./course", "walk", "var-address", other])
        with open(page, encoding="utf-8") as file:
            run.holds("this PC's page, not walked again, says that its walk is of an earlier main.cpp",
                      "This walk was recorded from an earlier version of main.cpp: ./course walk "
                      "var-address default records it again." in file.read())
    index = os.path.join(clone, "build", "default", "walks", "index.html")
    with open(source, "w", encoding="utf-8") as file:
        file.write(original.replace("char num = 25;", "char num = 42"))
    broken = run("./course walk var-address after a syntax error", ["./course", "walk", "var-address"], 1)
    last = broken.stderr.rstrip("\n").splitlines()
    run.holds("it ends with the compiler's own error, at main.cpp's line and column",
              any(re.search(r"main\.cpp:\d+:\d+: error: ", line) for line in last[-4:])
              and source in broken.stderr)
    run.holds("no old page is left looking current", not os.path.exists(page))
    if os.path.exists(index):
        with open(index, encoding="utf-8") as file:
            run.holds("the index links no page that was removed", 'href="var-address.html"' not in file.read())
    with open(source, "w", encoding="utf-8") as file:
        file.write(original)
    run("./course walk var-address once it compiles again", ["./course", "walk", "var-address"])
    run.holds("its page is back", os.path.exists(page))
    if os.path.exists(index):
        with open(index, encoding="utf-8") as file:
            run.holds("and the index links it again", 'href="var-address.html"' in file.read())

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


def marked(mark):
    """The processes whose environment holds the mark: all that a command run with it started,
    wherever they went (a process left behind is given to init, and keeps its environment)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as file:
                if mark in file.read().split(b"\0"):
                    with open(f"/proc/{entry}/comm", encoding="utf-8") as comm:
                        found.append(f"{entry} {comm.read().strip()}")
        except OSError:
            continue  # gone, or not ours to read
    return found


def walk_files(clone, preset):
    folder = os.path.join(clone, "build", preset, "walks")
    return {name: os.path.getsize(os.path.join(folder, name)) for name in os.listdir(folder)
            if os.path.isfile(os.path.join(folder, name))}


def session_file(clone, name, pairs):
    """A session for op-calc: each pair of numbers added (operation 0)."""
    path = os.path.join(clone, name)
    with open(path, "w", encoding="utf-8") as file:
        file.write("".join(f"{a},{b}\n0\n" for a, b in pairs))
    return path


def cores_allowed():
    """(In the child, before ./course starts.) Core files as large as the system lets them be."""
    most = resource.getrlimit(resource.RLIMIT_CORE)[1]
    resource.setrlimit(resource.RLIMIT_CORE, (most, most))


def stopped_walks(run, clone, preset, program):
    """./course walk stopped from outside while gdb records: by Ctrl+C and by a closed terminal
    (SIGINT, SIGHUP to the terminal's foreground process group) and by kill (SIGINT, SIGHUP,
    SIGTERM to ./course alone). It ends with 128 + the signal (or dies of it), nothing it started is left running,
    and the walk's page from before stays as it was, with no file half written beside it."""
    page = os.path.join(clone, "build", preset, "walks", f"{program}.html")
    for number, whom in ((signal.SIGINT, "group"), (signal.SIGHUP, "group"), (signal.SIGINT, "course"),
                         (signal.SIGHUP, "course"), (signal.SIGTERM, "course")):
        name = signal.Signals(number).name
        with open(page, "rb") as file:
            before = file.read()
        files = walk_files(clone, preset)
        # A session of its own, so that the walk is recorded again; long, so that it is stopped
        # while gdb records it.
        session = session_file(clone, f"long session {name} {whom}.txt",
                               [(n, number) for n in range(600)])
        mark = f"COURSE_TEST_STOPPED={name}-{whom}-{os.getpid()}".encode()
        environment = dict(os.environ, COURSE_TEST_STOPPED=mark.decode().split("=", 1)[1])
        command = ["./course", "walk", program, preset, "--input", session]
        # Core files allowed (as a student's shell may), so that a process that aborts as it is
        # stopped leaves one beside the page, where the test sees it.
        course = subprocess.Popen(command, cwd=clone, env=environment, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                  start_new_session=True, preexec_fn=cores_allowed)
        deadline = time.monotonic() + 300
        while time.monotonic() < deadline and course.poll() is None and \
                not any(p.split()[1].startswith(("gdb", "avr-gdb", "gdb-multiarch")) for p in marked(mark)):
            time.sleep(0.1)
        recording = course.poll() is None
        time.sleep(0.5)  # well into the recording
        if whom == "group":
            os.killpg(course.pid, number)
        else:
            course.send_signal(number)
        try:
            out, err = course.communicate(timeout=120)
        except subprocess.TimeoutExpired:
            course.kill()
            out, err = course.communicate()
        left = marked(mark)
        for _ in range(10):  # (what the kernel ends as its parent ends, within a moment)
            if not left:
                break
            time.sleep(0.2)
            left = marked(mark)
        for pid in left:
            try:
                os.kill(int(pid.split()[0]), signal.SIGKILL)
            except OSError:
                pass
        with open(page, "rb") as file:
            after = file.read()
        strays = sorted(set(walk_files(clone, preset)) - set(files) - {f"{program}.others"})
        run.holds(f"./course walk {program} {preset} stopped by {name} ({'to the terminal' if whom == 'group' else 'to ./course'}) "
                  f"while gdb recorded: status {course.returncode}, {len(left)} of its processes left "
                  f"{left}, the page before {'kept' if after == before else 'changed'}, new files {strays}: "
                  f"{err.strip().splitlines()[-1:] or out.strip().splitlines()[-1:]}",
                  recording and course.returncode in (128 + number, -number) and not left and after == before
                  and not strays)


def walks_at_once(run, clone, preset, program):
    """Two ./course walk of the same program in one checkout at once, each on a session of its
    own: one walks, the other says it waits for it and then walks; both end well, each says
    where its page is, and the page is that of the one that walked last."""
    sessions = [session_file(clone, f"session {n}.txt", [(n, n)] * 300) for n in (1, 2)]
    mark = f"COURSE_TEST_AT_ONCE={os.getpid()}"
    walks = []
    for session in sessions:
        walks.append(subprocess.Popen(["./course", "walk", program, preset, "--input", session], cwd=clone,
                                      env=dict(os.environ, COURSE_TEST_AT_ONCE=str(os.getpid())),
                                      stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, text=True))
        if len(walks) == 2:
            break
        # The second once the first's gdb records, which is held still meanwhile (SIGSTOP): on
        # a loaded machine the first could otherwise end before the second has started.
        deadline = time.monotonic() + 300
        recording = []
        while not recording and time.monotonic() < deadline and walks[0].poll() is None:
            for pid in [int(p.split()[0]) for p in marked(mark.encode())
                        if p.split()[1].startswith(("gdb", "avr-gdb"))]:
                try:
                    os.kill(pid, signal.SIGSTOP)
                    recording.append(pid)
                except ProcessLookupError:
                    pass  # (a gdb that ended as it was found: the next is looked for)
            time.sleep(0.1)
    # The first goes on once the second has said that it waits (or has ended, or five minutes).
    heard = ""
    with selectors.DefaultSelector() as selector:
        selector.register(walks[1].stdout, selectors.EVENT_READ)
        deadline = time.monotonic() + 300
        while "another walk is under way" not in heard and time.monotonic() < deadline:
            if selector.select(timeout=1):
                # (Read from the pipe itself, so that nothing waits in the file's buffer for
                # communicate() below, which reads the rest.)
                chunk = os.read(walks[1].stdout.fileno(), 65536)
                if not chunk:
                    break
                heard += chunk.decode("utf-8", errors="replace")
    for pid in recording:
        try:
            os.kill(pid, signal.SIGCONT)
        except OSError:
            pass
    said = [walk.communicate(timeout=900) for walk in walks]
    said[1] = (heard + said[1][0], said[1][1])
    waited = [i for i, (out, _) in enumerate(said) if "another walk is under way" in out]
    trace = trace_of(clone, preset, program)
    last = waited[0] if len(waited) == 1 else None
    run.holds(f"two ./course walk {program} {preset} at once: statuses {[w.returncode for w in walks]}, "
              f"{len(waited)} waited, the page holds the session of the one that walked last: "
              f"{[err.strip().splitlines()[-1:] for _, err in said if err.strip()]}",
              all(w.returncode == 0 for w in walks) and last is not None
              and all(f"is in build/{preset}/walks/{program}.html" in out for out, _ in said)
              and trace["input text"] == open(sessions[last], encoding="utf-8").read()
              and os.path.exists(os.path.join(clone, "build", preset, "walks", f"{program}.html")))


def unfinished_lines(run, clone, preset, crash):
    """A lesson that never finishes a line, and (with `crash`, on this PC) one that dies of a
    signal: ./course walk ends with status 1 and one line that says where, soon, and the page
    shows the program up to there."""
    source = os.path.join(clone, "3-MemoryMap", "Sources", "1-WhatsIsProblem", "main.cpp")
    with open(source, encoding="utf-8") as file:
        original = file.read()
    edits_ = {"a loop that never ends": original.replace(
        "    char* numAddress = &num;\n",
        "    volatile int spin = 0;\n    while (spin == 0) {}\n    char* numAddress = &num;\n")}
    if crash:
        edits_["a null pointer read"] = original.replace("char* numAddress = &num;",
                                                          "char* numAddress = nullptr;")
    expected = {"a loop that never ends": ("cut", "did not finish within 5 s: a loop that never ends?"),
                "a null pointer read": ("signal", "the program died of SIGSEGV (Segmentation fault) at line 11 of main.cpp")}
    try:
        for what, text in edits_.items():
            if text == original:
                run.holds(f"var-address's main.cpp holds the line to change for {what}", False)
                continue
            with open(source, "w", encoding="utf-8") as file:
                file.write(text)
            walked = run(f"./course walk var-address {preset} with {what}",
                         ["./course", "walk", "var-address", preset], 1)
            ended, words = expected[what]
            trace = trace_of(clone, preset, "var-address")
            last = trace["steps"][-1]
            lines = [line for line in walked.stderr.splitlines() if line.startswith("course: var-address")]
            run.holds(f"it says where, in one line ({lines}), and its walk ends there ({last['ended']}, "
                      f"line {last.get('unfinished')}), in {walked.took:.0f} s",
                      len(lines) == 1 and words in lines[0] and last["ended"] == ended
                      and last.get("unfinished", {}).get("line") == 11 and walked.took < 240
                      and trace["steps"][-2]["line"] == 11)
    finally:
        with open(source, "w", encoding="utf-8") as file:
            file.write(original)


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
        with open(os.path.join(clone, "build", preset, "walks.txt"), encoding="utf-8") as file:
            listed = file.read().split()
        if "op-calc" in listed:
            stopped_walks(run, clone, preset, "op-calc")
            walks_at_once(run, clone, preset, "op-calc")
        if "var-address" in listed:
            unfinished_lines(run, clone, preset, "--edits" in arguments)
    if run.wrong:
        sys.exit(f"check_any_folder.py: in {clone}: " + "; ".join(run.wrong))
    shutil.rmtree(work, ignore_errors=True)
    print(f"the course works from a folder such as {FOLDER!r}")


if __name__ == "__main__":
    main()
