#!/usr/bin/env python3
"""watch.py <course folder> <program> <target>...: ./course watch. Builds one lesson's program for
each target named, runs the lesson's output cases there (the tests' own, as CTest would run
them: tests/harness/check_case.cmake) and says in one line a target whether they pass or which
line first differs, records the lesson's walk and rewrites its page; then waits for a file of the
lesson to change (or for Enter) and does it all again, until Ctrl-C.

The lesson's files are polled (a few times a second), not waited on: a folder shared into a
container from Windows delivers no change events. A page that the watch made follows it: it
reads <program>.watch.js beside it twice a second (page-watch.js), and reloads itself at the same
line when the generation written there grows, or says that the source no longer builds.

Nothing is left behind: every command runs in a session of its own, and at the end (Ctrl-C, the
terminal closed, SIGTERM, an error) every process still in one of those sessions is ended,
wherever it stands (this process is the "subreaper" of what they leave, and reaps it), and the
watch files are removed. Two watches of different lessons share the build folders: one build at
a time in each (a lock beside it); a second watch of the same lesson on the same target stops
with one line.

What fails ends in one line, "watch: <what went wrong>", and status 1."""
import ctypes
import fcntl
import json
import os
import re
import signal
import subprocess
import sys
import threading
import time

# How often the lesson's files are looked at, and how long they must stay as they are before the
# build starts: an editor that saves a file in two writes (or several files at once) is built
# once, and a save is built within half a second.
POLL = float(os.environ.get("COURSE_WATCH_POLL", "0.25"))
SETTLE = 0.15
# Names an editor writes beside the file it saves (its backup, its swap file): no change of the
# lesson.
SCRATCH = re.compile(r"^(\..*|.*~|#.*#|.*\.sw[a-z]|4913)$")

HERE = os.path.dirname(os.path.abspath(__file__))
stopping = threading.Event()
said_lock = threading.Lock()
running = set()
running_lock = threading.Lock()
# The sessions the commands were started in (each its own: its process's id).
sessions = set()


def say(line):
    with said_lock:
        print(f"watch: {line}", flush=True)


def fail(line):
    say(line)
    stop(1)


def each_at_once(work, items):
    """work(item) for every item at once, each in a thread of its own; back once all have ended."""
    threads = [threading.Thread(target=work, args=(item,)) for item in items]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


# ---- Commands, and ending them all ----

def subreaper():
    """Whatever a command starts and leaves (an emulator whose gdb died) comes to this process,
    which can then end it."""
    try:
        ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
    except (OSError, AttributeError):
        pass


def descendants(pid):
    found = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children", encoding="ascii") as file:
                for child in map(int, file.read().split()):
                    found.append(child)
                    found.extend(descendants(child))
    except OSError:
        pass
    return found


def reap_strays():
    """Orphans that came to this process and ended: reaped (the commands' own are Popen's)."""
    with running_lock:
        own = {process.pid for process in running}
    for pid in descendants(os.getpid()):
        if pid in own:
            continue
        try:
            os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            pass


def in_sessions():
    """Every process still in one of the sessions that the watch's commands were started in:
    wherever it stands now (an emulator whose gdb has died, and came to this process)."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat", encoding="ascii", errors="replace") as file:
                fields = file.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[0] not in ("Z", "X") and int(fields[3]) in sessions:
            found.append(int(name))
    return found


def end_everything():
    """Every process that the commands started: asked to end, then killed. (A page opened in the
    student's browser is in a session of its own, and stays.)"""
    for sig, wait in ((signal.SIGTERM, 1.0), (signal.SIGKILL, 1.0)):
        pids = in_sessions()
        if not pids:
            return
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        end = time.monotonic() + wait
        while time.monotonic() < end:
            for pid in descendants(os.getpid()):
                try:
                    os.waitpid(pid, os.WNOHANG)
                except ChildProcessError:
                    pass
            if not in_sessions():
                return
            time.sleep(0.02)


def run(command, cwd=None, timeout=None, env=None):
    """Runs a command in a session of its own, its input empty: (status, what it said)."""
    # (Started under the lock that the end takes for good: nothing starts once it has begun.)
    with running_lock:
        if stopping.is_set():
            return 1, ""
        process = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        running.add(process)
        sessions.add(process.pid)
    try:
        output, _ = process.communicate(timeout=timeout)
        return process.returncode, output.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        output, _ = process.communicate()
        return "timeout", output.decode("utf-8", "replace")
    finally:
        with running_lock:
            running.discard(process)


watch_files = []
exit_lock = threading.Lock()


def stop(status=0):
    """Ends the watch: everything it started, and its files."""
    if not exit_lock.acquire(blocking=False):
        return
    stopping.set()
    # (A signal that comes while this very thread starts a command finds the lock taken: the
    # command is then in the sessions already, or not started.)
    running_lock.acquire(timeout=1)
    end_everything()
    for path in watch_files:
        try:
            os.remove(path)
        except OSError:
            pass
    # (Written straight out: a signal may have come while a thread was saying something.)
    if status == 0:
        os.write(1, b"watch: ended; nothing it started runs now\n")
    os._exit(status)


def on_signal(number, _frame):
    os.write(1, b"\n")
    stop(0 if number == signal.SIGINT else 128 + number)


# ---- The build folders ----

class Folder:
    """One target's build folder, with its lock: one build at a time there, whoever builds."""

    def __init__(self, course, target):
        self.target = target
        self.path = os.path.join(course, "build", target)
        self.course = course

    def build(self, *targets):
        return self.locked(["cmake", "--build", self.path, "--target", *targets])

    def locked(self, command):
        os.makedirs(self.path, exist_ok=True)
        # (The lock of ./course walk too: a walk and a watch take turns.)
        with open(os.path.join(self.path, "walk.lock"), "w", encoding="ascii") as lock:
            while True:
                try:
                    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                    break
                except BlockingIOError:
                    if stopping.wait(0.05):
                        return 1, ""
            # make_page.py makes a page that follows the watch.
            return run(command, cwd=self.course, env=dict(os.environ, COURSE_WATCH="1"))

    def configure(self):
        """Configured with the tests, which hold the lesson's output cases."""
        cache = os.path.join(self.path, "CMakeCache.txt")
        command = ["cmake", "--preset", self.target]
        if os.path.exists(cache):
            with open(cache, encoding="utf-8", errors="replace") as file:
                testing = re.search(r"^BUILD_TESTING:BOOL=(.*)$", file.read(), re.M)
            if testing and testing.group(1).upper() not in ("OFF", "0", "FALSE", "NO"):
                if all(os.path.exists(os.path.join(self.path, name))
                       for name in ("programs.txt", "walks.txt")):
                    return 0, ""
            command.append("-DBUILD_TESTING=ON")
        say(f"configuring build/{self.target} with the tests, which hold the lesson's output cases (once)")
        return self.locked(command)

    def listed(self, name):
        try:
            with open(os.path.join(self.path, name), encoding="utf-8") as file:
                return [line.strip() for line in file if line.strip()]
        except OSError:
            return []

    def cases(self, program):
        """The output cases of the program's lesson, as CTest lists them: name, command, folder,
        time limit (the course's own cases, lost output, are the tests' business)."""
        # (Under the lock: another watch's build may be configuring this folder again.)
        status, said = self.locked(["ctest", "--test-dir", self.path, "--show-only=json-v1",
                                    "-R", f"^output\\.{re.escape(program)}\\."])
        if status != 0:
            return None, said.strip().splitlines()[-1:] or ["ctest failed"]
        listing, _ = json.JSONDecoder().raw_decode(said[said.index("{"):])
        cases = []
        for test in listing.get("tests", []):
            properties = {p["name"]: p["value"] for p in test.get("properties", [])}
            command = test.get("command") or []
            settings = dict(word[2:].split("=", 1) for word in command if word.startswith("-D") and "=" in word)
            lesson = settings.get("LESSON", "")
            case = settings.get("CASE", "")
            name = test["name"][len(f"output.{program}."):]
            if properties.get("DISABLED") and not case and not name.startswith("lost-output-"):
                # A case of the lesson that this target leaves out (the tests say why).
                cases.append({"name": name, "command": [], "cwd": None, "timeout": 0, "disabled": True,
                              "lesson": "", "expected": None})
                continue
            if not lesson or not case.startswith(os.path.join(lesson, "expected") + os.sep):
                continue
            cases.append({"name": os.path.basename(case), "command": command,
                          "cwd": properties.get("WORKING_DIRECTORY"),
                          "timeout": float(properties.get("TIMEOUT", 600)),
                          "disabled": bool(properties.get("DISABLED")), "lesson": lesson,
                          "expected": settings.get("EXPECTED_PROGRAM")})
        return cases, None


# ---- What a case says ----

def shown(said, label):
    """The lines of a file that case_show() printed ("---- <label> ----"), each as it shows it
    (a newline as "\\n" at its end, a carriage return as "\\r"), or None."""
    match = re.search(rf"^---- {re.escape(label)} ----\n(.*?)\n---- end of {re.escape(label)} ----$",
                      said, re.S | re.M)
    if not match:
        return None
    lines = match.group(1).split("\n")
    # (Each newline shown is followed by a real one: the last line's leaves an empty piece.)
    return lines[:-1] if lines[-1] == "" else lines


def without_end(line):
    """A line as case_show() printed it, without the "\\n" that it shows for its newline."""
    return line[:-2] if line.endswith("\\n") else line


def bare(line):
    """The line without its line end, carriage return and all."""
    line = without_end(line)
    return line[:-2] if line.endswith("\\r") else line


def quoted(line):
    return f'"{without_end(line)}"' if line is not None else "nothing (the output ends before it)"


def first_difference(said):
    """From a failed case's words: 'line 2: expected "...", got "..."', or its own reason."""
    for stream in ("output", "error"):
        expected, got = shown(said, f"expected {stream}"), shown(said, f"actual {stream}")
        if expected is None or got is None:
            continue
        for i in range(max(len(expected), len(got))):
            one = expected[i] if i < len(expected) else None
            other = got[i] if i < len(got) else None
            if one != other:
                where = "standard error, line" if stream == "error" else "line"
                if one is not None and other is not None and bare(one) == bare(other):
                    # Only the line end differs: shown as it is.
                    return f'{where} {i + 1}: expected "{one}", got "{other}"'
                return f"{where} {i + 1}: expected {quoted(one)}, got {quoted(other)}"
    # A script's reason, or the exit status: the lines below "<program> on <case>:".
    reasons = re.findall(r"^    (\S.*)$", said, re.M)
    if reasons:
        return reasons[0]
    lines = [line.strip() for line in said.splitlines() if line.strip()]
    return lines[-1] if lines else "it failed and said nothing"


def verdict(target, program, cases, results):
    count = sum(1 for case in cases if not case["disabled"])
    failed = [(case, said) for case, (status, said) in zip(cases, results)
              if not case["disabled"] and status != 0]
    left = sum(1 for case in cases if case["disabled"])
    note = f", {left} left out on {target}" if left else ""
    if not failed:
        return f"{target}: passes ({count} output case{'s' if count != 1 else ''}{note})", True
    case, said = failed[0]
    if results[cases.index(case)][0] == "timeout":
        return f"{target}: case {case['name']} did not end within {case['timeout']:.0f} s", False
    more = f" ({len(failed)} of {count} cases fail)" if count > 1 else ""
    return f"{target}: case {case['name']}, {first_difference(said)}{more}", False


# ---- Compiler errors ----

def compiler_words(said, course):
    """What a failed build said that a student needs: the compiler's words, without Ninja's
    progress, the command it ran and its last lines; paths from the course's folder."""
    kept = []
    skip = False
    for line in said.splitlines():
        if line.startswith("FAILED: "):
            skip = True
            continue
        if skip:
            skip = False
            continue
        if re.match(r"^\[\d+/\d+\] |^ninja: ", line):
            continue
        kept.append(line.replace(course + os.sep, ""))
    return "\n".join(kept).strip()


def first_error(words):
    for line in words.splitlines():
        if re.search(r":\d+(:\d+)?: (fatal )?error: ", line):
            return line.strip()
    for line in words.splitlines():
        if re.search(r"error", line, re.I):
            return line.strip()
    lines = words.splitlines()
    return lines[0].strip() if lines else "the build failed"


# ---- The watch ----

class Watch:
    def __init__(self, course, program, targets):
        self.course = course
        self.program = program
        self.folders = [Folder(course, target) for target in targets]
        self.generation = {}
        self.errors_shown = None
        self.lesson = None
        self.extra = set()
        self.opened = False

    # -- starting --

    def start(self):
        results = {}

        def configure(folder):
            results[folder.target] = folder.configure()

        each_at_once(configure, self.folders)
        for folder in self.folders:
            status, said = results[folder.target]
            if status != 0:
                fail(f"{folder.target} could not be configured: {first_error(said)}")
        for folder in self.folders:
            programs = folder.listed("programs.txt")
            if self.program not in programs:
                fail(f"no program '{self.program}': the programs are {' '.join(programs)}")
            folder.walks = self.program in folder.listed("walks.txt")
            folder.page = os.path.join(folder.path, "walks", f"{self.program}.html")
            folder.state = os.path.join(folder.path, "walks", f"{self.program}.watch.js")
            folder.expected = []
            # One watch of a lesson a build folder: a second would rewrite the same page.
            lock = open(os.path.join(folder.path, f".watch-{self.program}.lock"), "w", encoding="ascii")
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                fail(f"{self.program} is watched on {folder.target} already (another ./course watch): "
                     f"end that one first")
            folder.held = lock
            if folder.walks:
                watch_files.append(folder.state)
                # Made again at the first build, by the watch: a page that follows it.
                try:
                    os.remove(folder.page)
                except OSError:
                    pass
            elif any(folder.listed("walks.txt")):
                say(f"{self.program} has no memory walk (its lesson has no memory-walk.py): "
                    f"built and checked on {folder.target}, no page")
            else:
                say(f"{folder.target} makes no memory walks: {self.program} is built and checked there, no page")
        cases, problem = self.folders[0].cases(self.program)
        if cases is None:
            fail(f"the output cases of {self.program} cannot be listed: {problem[0]}")
        if not cases:
            fail(f"{self.program} has no output cases in its lesson's expected/ folder on {self.folders[0].target}")
        lessons = [case["lesson"] for case in cases if case["lesson"]]
        if not lessons:
            fail(f"every output case of {self.program} is left out on {self.folders[0].target}")
        self.lesson = lessons[0]

    # -- the files --

    def files(self):
        """Every file of the lesson (its folder, with the library in it) and those outside it that
        its program's objects were compiled from, each with when and how it last changed."""
        seen = {}
        for top, folders, names in os.walk(self.lesson):
            # (Not a build folder that the student made inside the lesson: the builds write there.)
            folders[:] = [name for name in folders if not SCRATCH.match(name)
                          and not os.path.exists(os.path.join(top, name, "CMakeCache.txt"))]
            for name in names:
                if not SCRATCH.match(name):
                    path = os.path.join(top, name)
                    seen[path] = self.stamp(path)
        for path in self.extra:
            seen[path] = self.stamp(path)
        return seen

    @staticmethod
    def stamp(path):
        try:
            info = os.stat(path)
            return (info.st_mtime_ns, info.st_size, info.st_ino)
        except OSError:
            return None

    def sources_outside(self, folder):
        """The course's files outside the lesson that the program was compiled from (a header
        the lesson shares with others), as Ninja noted them."""
        status, said = folder.locked(["ninja", "-C", folder.path, "-t", "deps"])
        if status != 0:
            return
        builds = os.path.join(self.course, "build") + os.sep
        ours = False
        for line in said.splitlines():
            if not line.startswith(" "):
                ours = f"/CMakeFiles/{self.program}.dir/" in "/" + line.split(":")[0]
                continue
            path = line.strip()
            if (ours and path.startswith(self.course + os.sep) and not path.startswith(builds)
                    and not path.startswith(self.lesson + os.sep)):
                self.extra.add(path)

    # -- one round --

    def one_target(self, folder, report):
        status, said = folder.build(self.program, *folder.expected)
        if status != 0:
            report["built"] = False
            report["words"] = compiler_words(said, self.course)
            return
        report["built"] = True
        cases, problem = folder.cases(self.program)
        if cases is None:
            report["verdict"] = (f"{folder.target}: its cases cannot be listed: {problem[0]}", False)
            return
        expected = sorted({os.path.splitext(os.path.basename(case["expected"]))[0]
                           for case in cases if case["expected"]})
        if expected != folder.expected:
            folder.expected = expected
            status, said = folder.build(*expected)
            if status != 0:
                report["verdict"] = (f"{folder.target}: the expected output of a case does not build: "
                                     f"{first_error(compiler_words(said, self.course))}", False)
                return
        results = [None] * len(cases)

        def one_case(i):
            case = cases[i]
            results[i] = (0, "") if case["disabled"] else run(case["command"], cwd=case["cwd"],
                                                             timeout=case["timeout"])

        # The walk is recorded while the cases run: each on its own, and the build folder's lock
        # is for Ninja alone.
        walking = None
        if folder.walks:
            def walk():
                report["walk"] = folder.build(f"walk-trace-{self.program}")
                if report["walk"][0] == 0:
                    # Where the program died or a line never ended, the walk stops there: said.
                    trace = os.path.join(folder.path, "walks", f"{self.program}.json")
                    status, said = run([sys.executable, "-B", os.path.join(HERE, "walk.py"), "unfinished", trace])
                    if status != 0 and said.strip():
                        report["unfinished"] = said.strip().splitlines()[-1]
            walking = threading.Thread(target=walk)
            walking.start()
        jobs = int(os.environ.get("COURSE_JOBS") or min(8, os.cpu_count() or 2))
        for first in range(0, len(cases), jobs):
            each_at_once(one_case, range(first, min(first + jobs, len(cases))))
        report["verdict"] = verdict(folder.target, self.program, cases, results)
        say(report["verdict"][0])
        if walking:
            walking.join()

    def round(self, began, why):
        say(f"{why}: building {self.program} for {', '.join(f.target for f in self.folders)}")
        reports = {folder.target: {} for folder in self.folders}
        each_at_once(lambda folder: self.one_target(folder, reports[folder.target]), self.folders)
        if stopping.is_set():
            return
        broken = [folder for folder in self.folders if not reports[folder.target].get("built")]
        self.say_errors(broken, reports)
        # The pages, once every target's walk is recorded: each takes in the others'.
        walked = [folder for folder in self.folders if folder.walks and reports[folder.target].get("built")
                  and reports[folder.target].get("walk", (1, ""))[0] == 0]
        for folder in self.folders:
            report = reports[folder.target]
            if folder.walks and report.get("built") and report.get("walk", (1, ""))[0] != 0:
                words = report["walk"][1]
                lines = re.findall(r"^walk: .*$", words, re.M) or [first_error(compiler_words(words, self.course))]
                report["walk failed"] = lines[0]
                say(f"{folder.target}: no walk: {lines[0]}")
            elif "unfinished" in report:
                say(f"{folder.target}: {report['unfinished']} (its walk up to there is on the page)")
        pages = {}

        def page(folder):
            before = self.stamp(folder.page)
            pages[folder.target] = folder.build(f"walk-{self.program}") + (before,)

        each_at_once(page, walked)
        if stopping.is_set():
            return
        verdicts = [reports[f.target]["verdict"][0] for f in self.folders if "verdict" in reports[f.target]]
        shown_page = None
        for folder in self.folders:
            if not folder.walks:
                continue
            report = reports[folder.target]
            state = {"generation": self.generation.get(folder.target, 0), "said": verdicts,
                     "time": time.strftime("%H:%M:%S")}
            if not report.get("built"):
                state["broken"] = first_error(report.get("words", ""))
            elif "walk failed" in report:
                state["walk failed"] = report["walk failed"]
            elif folder.target in pages:
                status, said, before = pages[folder.target]
                if status != 0:
                    state["walk failed"] = first_error(compiler_words(said, self.course))
                    say(f"{folder.target}: no page: {state['walk failed']}")
                elif self.stamp(folder.page) != before:
                    state["generation"] += 1
                shown_page = shown_page or folder.page
            self.generation[folder.target] = state["generation"]
            self.write_state(folder, state)
        took = time.monotonic() - began
        if shown_page:
            name = os.path.relpath(shown_page, self.course)
            say(f"the page is {name}, made in {took:.1f} s: an open page follows each save")
            if not self.opened:
                self.opened = True
                self.open_page(shown_page)
        elif broken and any(folder.walks and os.path.exists(folder.page) for folder in broken):
            say(f"the page says that the source no longer builds ({took:.1f} s)")
        elif broken and any(folder.walks for folder in broken):
            say(f"no page until it builds ({took:.1f} s)")
        else:
            say(f"done in {took:.1f} s")
        if self.folders[0].target not in [f.target for f in broken]:
            self.sources_outside(self.folders[0])

    def say_errors(self, broken, reports):
        if not broken:
            self.errors_shown = None
            return
        words = {folder.target: reports[folder.target]["words"] for folder in broken}
        shown_now = []
        for folder in broken:
            text = words[folder.target]
            if text == self.errors_shown or text in shown_now:
                say(f"{folder.target}: still does not build: {first_error(text)}")
                continue
            if shown_now:
                say(f"{folder.target}: does not build either, and says more:")
            else:
                say(f"{self.program} does not build for {folder.target}:")
            with said_lock:
                print(text, flush=True)
            shown_now.append(text)
        if shown_now:
            self.errors_shown = shown_now[0]

    @staticmethod
    def write_state(folder, state):
        os.makedirs(os.path.dirname(folder.state), exist_ok=True)
        text = f"courseWatch({json.dumps(state)});\n"
        with open(folder.state + ".new", "w", encoding="utf-8") as file:
            file.write(text)
        os.replace(folder.state + ".new", folder.state)

    @staticmethod
    def open_page(page):
        """On a desktop the page opens at once; in a console, the line before says where it is."""
        if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
            try:
                subprocess.Popen(["xdg-open", page], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, start_new_session=True)
            except OSError:
                pass

    # -- the loop --

    def loop(self):
        shown_lesson = os.path.relpath(self.lesson, self.course)
        before = self.files()
        self.round(time.monotonic(), "starting")
        for path in self.extra - set(before):
            before[path] = self.stamp(path)
        # Enter builds again, for a change that no file of the lesson shows (a tool updated).
        asked = threading.Event()
        if sys.stdin.isatty():
            # (A watch sent to the background must not stop when it reads the terminal: the read
            # fails instead, and Enter is then no longer heard.)
            signal.signal(signal.SIGTTIN, signal.SIG_IGN)

            def keys():
                try:
                    for _line in sys.stdin:
                        asked.set()
                except OSError:
                    pass
            threading.Thread(target=keys, daemon=True).start()
        say(f"watching {shown_lesson}/ for saves (Enter builds again, Ctrl-C ends it)")
        while not stopping.is_set():
            time.sleep(POLL)
            reap_strays()
            now = self.files()
            if asked.is_set() and now == before:
                asked.clear()
                self.round(time.monotonic(), "Enter pressed")
                continue
            if now == before:
                continue
            asked.clear()
            began = time.monotonic()
            # Settled: nothing more changes for a moment.
            while True:
                time.sleep(SETTLE)
                again = self.files()
                if again == now:
                    break
                now = again
            changed = sorted(path for path in set(now) | set(before) if now.get(path) != before.get(path))
            before = now
            names = [os.path.relpath(path, self.lesson if path.startswith(self.lesson + os.sep) else self.course)
                     for path in changed]
            self.round(began, f"{', '.join(names[:3])}{' and more' if len(names) > 3 else ''} changed")
            # The files outside the lesson that the build has just found it uses are no change.
            for path in self.extra - set(before):
                before[path] = self.stamp(path)


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: watch.py <course folder> <program> <target>...")
    course = os.path.abspath(sys.argv[1])
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, on_signal)
    subreaper()
    watch = Watch(course, sys.argv[2], list(dict.fromkeys(sys.argv[3:])))
    try:
        watch.start()
        watch.loop()
    except Exception as error:  # pylint: disable=broad-except
        say(f"stopped: {type(error).__name__}: {error}")
        stop(1)
    stop(0)


if __name__ == "__main__":
    main()
