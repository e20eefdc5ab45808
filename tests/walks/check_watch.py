#!/usr/bin/env python3
"""check_watch.py <course folder> <preset> <work folder> <playwright folder>: ./course watch as a
student uses it, with the page beside the editor. The course is copied into a folder whose path
holds spaces, "&", "(", ")" and a quote (<work folder>/Watch & (it's) here); there, on a
pseudo-terminal, ./course watch array-fill <preset> runs while its page is open in Chromium
(watch-page.js), and the lesson is edited as a student edits it:
  - a changed call: the terminal names the output line that changed (expected / got), and the
    page, without a touch, reloads with the new source, at the same line, its output the new one;
    so does the same page served over http://;
  - a missing ";": the terminal shows the compiler's error once, with file:line, and the page says
    that the source no longer builds; put back, the page follows again;
  - a second watch of the same lesson stops at once with one line and status 1; a watch of another
    lesson beside it (pass-by-ref) sees its own saves and not this one's, nor this one its;
  - Enter builds again, with no save;
  - Ctrl-C, pressed while gdb records a walk, ends the watch at once: no process that it started
    is left (this test is the "subreaper" of whatever they leave), and the page says the watch
    has ended.
How long each save took to reach the terminal and the page is printed; a page or a verdict that
never comes fails. The copy is removed once everything has passed."""
import ctypes
import json
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import threading
import time

from check_any_folder import copy_course

FOLDER = "Watch & (it's) here"
LESSON = os.path.join("4-ArrayInPointerWay", "Sources", "4-ArrayTraining")
OTHER = os.path.join("03-MemoryMapAndPointer", "Sources", "2-PassByReference")
# How long a save may take to show, on a machine as loaded as a student's can be. (What it took is
# printed: on this PC it is about a second.)
WAIT = 60


class Terminal:
    """A program on a pseudo-terminal, and what it has shown, read as it comes."""

    def __init__(self, argv, cwd):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.environ.pop("DISPLAY", None)
            os.environ.pop("WAYLAND_DISPLAY", None)
            os.execvp(argv[0], argv)
        self.shown = ""
        self.lock = threading.Condition()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        while True:
            try:
                if not select.select([self.fd], [], [], 0.2)[0]:
                    continue
                data = os.read(self.fd, 4096)
            except OSError:
                data = b""
            with self.lock:
                if not data:
                    self.closed = True
                    self.lock.notify_all()
                    return
                self.shown += data.decode("utf-8", "replace").replace("\r", "")
                self.lock.notify_all()

    def mark(self):
        with self.lock:
            return len(self.shown)

    def wait_for(self, pattern, since=0, seconds=WAIT):
        """The match of pattern in what has shown since then, or None after that many seconds."""
        end = time.monotonic() + seconds
        with self.lock:
            while True:
                match = re.compile(pattern, re.M).search(self.shown, since)
                if match or time.monotonic() > end or getattr(self, "closed", False):
                    return match
                self.lock.wait(0.1)

    def since(self, mark):
        with self.lock:
            return self.shown[mark:]

    def status(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            done, code = os.waitpid(self.pid, os.WNOHANG)
            if done:
                return os.waitstatus_to_exitcode(code)
            time.sleep(0.02)
        return None

    def kill(self):
        try:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        except OSError:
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


def described(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as file:
            words = file.read().split(b"\0")
        with open(f"/proc/{pid}/stat", encoding="ascii") as file:
            state = file.read().rsplit(")", 1)[1].split()[0]
        return None if state in ("Z", "X") else b" ".join(words).decode(errors="replace")[:160]
    except OSError:
        return None


# How long Wine's server stays after its last program (wine-run starts it with -p30), and a margin.
WINE_LINGERS = 45


def wine_service(text):
    """Whether a process is Wine's server or one of its services, not a program of the course's."""
    program = text.split(" ", 1)[0]
    return re.search(r"wineserver(64)?$", program) is not None or re.search(r"\\windows\\system32\\", text, re.I) is not None


def alive_below(pid, leave=()):
    return [text for text in (described(p) for p in descendants(pid) if p not in leave) if text]


class Browser:
    def __init__(self, page, shots, playwright):
        env = dict(os.environ, NODE_PATH=os.path.join(playwright, "node_modules"))
        self.process = subprocess.Popen(["node", os.path.join(os.path.dirname(__file__), "watch-page.js"),
                                         page, shots], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, env=env, preexec_fn=subreaper)

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if line.startswith("skipped: "):
            print(line.strip())
            sys.exit(0)
        if not line:
            sys.exit(f"check_watch.py: the browser ended, asked to {command}")
        return json.loads(line)


def subreaper():
    """Whatever the process leaves comes to it, not to its parent: the browser's helpers are
    the browser's, not the watch's."""
    ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)


def edit(path, old, new):
    with open(path, encoding="utf-8") as file:
        text = file.read()
    if old not in text:
        sys.exit(f"check_watch.py: {path} holds no {old!r}")
    with open(path, "w", encoding="utf-8") as file:
        file.write(text.replace(old, new, 1))


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: check_watch.py <course folder> <preset> <work folder> <playwright folder>")
    source, preset, work, playwright = sys.argv[1:]
    # Whatever the watch leaves behind comes to this process, which then sees it.
    subreaper()
    shutil.rmtree(work, ignore_errors=True)
    clone = os.path.join(work, FOLDER)
    copy_course(source, clone)
    if not os.path.isfile(os.path.join(clone, "course")):
        sys.exit(f"check_watch.py: the copy of the course in {clone} has no ./course")
    shots = os.path.join(work, "screenshots")
    os.makedirs(shots)
    wrong = []
    main_cpp = os.path.join(clone, LESSON, "main.cpp")

    watch = Terminal(["./course", "watch", "array-fill", preset], clone)
    started = watch.wait_for(r"^watch: watching .* for saves", seconds=900)
    page = watch.wait_for(r"^watch: the page is (\S+), made")
    if not started or not page:
        watch.kill()
        sys.exit(f"check_watch.py: ./course watch array-fill {preset} did not start watching:\n{watch.since(0)}")
    browser = Browser(os.path.join(clone, page.group(1)), shots, playwright)
    answer = browser.ask("status - Following")
    if "error" in answer:
        wrong.append(f"the page opened: {answer['error']}")
    line = browser.ask("stand ArraySet(array, len, 55);")
    if "error" in line:
        sys.exit(f"check_watch.py: {line['error']}")
    # The same page served over http://, as the dev container's forwarded port serves it.
    served = os.path.join(clone, os.path.dirname(page.group(1)))
    server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                               "--directory", served], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True)
    port = re.search(r"port (\d+)", server.stdout.readline()).group(1)
    remote = Browser(f"http://127.0.0.1:{port}/{os.path.basename(page.group(1))}", shots, playwright)
    answer = remote.ask("status - Following")
    if "error" in answer:
        wrong.append(f"the page over http:// opened: {answer['error']}")

    # A changed call: the output's second line changes.
    mark = watch.mark()
    saved = time.monotonic()
    edit(main_cpp, "ArraySet(array, len, 55);", "ArraySet(array, 3, 55);")
    verdict = watch.wait_for(r'^watch: \S+: case run, line 2: expected "\{55,55,55,55,55,55,55,55,55,55,\}", '
                             r'got "\{55,55,55,3,4,5,6,7,8,9,\}"', mark)
    told = time.monotonic() - saved
    shown = browser.ask("follows ArraySet(array, 3, 55);")
    page_took = time.monotonic() - saved
    if not verdict:
        wrong.append(f"the terminal did not name the changed line (expected / got):\n{watch.since(mark)}")
    if "error" in shown:
        wrong.append(f"the page did not follow the edit: {shown['error']}")
    else:
        if shown["line"] != line["line"]:
            wrong.append(f"the page came back at line {shown['line']}, not at line {line['line']} where it stood")
        if "{55,55,55,3,4,5,6,7,8,9,}" not in shown["output"]:
            wrong.append(f"the page's output is not the new program's: {shown['output']!r}")
    print(f"a changed call: the terminal's verdict {told:.1f} s after the save, the page {page_took:.1f} s")
    browser.ask("shot edited")
    over_http = remote.ask("follows ArraySet(array, 3, 55);")
    if "error" in over_http:
        wrong.append(f"the page over http:// did not follow the edit: {over_http['error']}")
    errors = remote.ask("quit")["errors"]
    if errors:
        wrong.append("the page over http:// said in its console: " + "; ".join(errors[:5]))
    remote.process.stdin.close()
    remote.process.wait(timeout=60)
    server.terminate()
    server.wait()

    # A missing ";": the compiler's error once, with file:line, and the page says so.
    mark = watch.mark()
    edit(main_cpp, "ArraySet(array, 3, 55);", "ArraySet(array, 3, 55)")
    error = watch.wait_for(r"^(\S*main\.cpp):(\d+):\d+: error: ", mark)
    broken = browser.ask("status broken no longer builds")
    if not error:
        wrong.append(f"the terminal showed no compiler error with file:line:\n{watch.since(mark)}")
    elif len(re.findall(r"error: ", watch.since(mark))) != 1:
        wrong.append(f"the compiler's error is not shown once:\n{watch.since(mark)}")
    if "error" in broken:
        wrong.append(f"the page does not say that the source no longer builds: {broken['error']}")
    elif error and f"main.cpp:{error.group(2)}:" not in broken["status"]:
        wrong.append(f"the page does not name main.cpp:{error.group(2)}: {broken['status']!r}")
    browser.ask("shot broken")

    # A second watch of the same lesson stops at once; one of another lesson goes its own way.
    again = subprocess.run(["./course", "watch", "array-fill", preset], cwd=clone, capture_output=True,
                           text=True, stdin=subprocess.DEVNULL, timeout=300, check=False)
    said = (again.stdout + again.stderr).strip().splitlines()
    if again.returncode != 1 or len(said) != 1 or "already" not in said[0]:
        wrong.append(f"a second watch of array-fill: status {again.returncode}, said {said}")
    other = Terminal(["./course", "watch", "pass-by-ref", preset], clone)
    if not other.wait_for(r"^watch: watching .* for saves", seconds=300):
        wrong.append(f"a watch of pass-by-ref beside it did not start:\n{other.since(0)}")
    mark, other_mark = watch.mark(), other.mark()
    edit(os.path.join(clone, OTHER, "main.cpp"), "int num = 20;", "int num = 25;")
    if not other.wait_for(r'^watch: \S+: case run, line 1: expected "num: 20", got "num: 25"', other_mark):
        wrong.append(f"the watch of pass-by-ref did not see its save:\n{other.since(other_mark)}")
    other_mark = other.mark()
    mark = watch.mark()
    edit(main_cpp, "ArraySet(array, 3, 55)", "ArraySet(array, 3, 55);")
    fixed = watch.wait_for(r"^watch: the page is ", mark)
    time.sleep(1)
    if not fixed:
        wrong.append(f"array-fill's watch did not build the fix:\n{watch.since(mark)}")
    if "changed" in other.since(other_mark):
        wrong.append(f"the watch of pass-by-ref saw array-fill's save:\n{other.since(other_mark)}")
    if "pass-by-ref" in watch.since(mark) or "num: 25" in watch.since(mark):
        wrong.append(f"array-fill's watch saw pass-by-ref's save:\n{watch.since(mark)}")
    os.write(other.fd, b"\x03")
    if other.status(10) is None:
        wrong.append("the watch of pass-by-ref did not end at Ctrl-C")
        other.kill()
    followed = browser.ask("status - Following")
    if "error" in followed:
        wrong.append(f"the page did not follow the fix: {followed['error']}")
    # Enter builds again, with no save.
    mark = watch.mark()
    os.write(watch.fd, b"\r")
    if not watch.wait_for(r"^watch: Enter pressed: building array-fill", mark) or \
            not watch.wait_for(r"^watch: the page is ", mark):
        wrong.append(f"Enter did not build array-fill again:\n{watch.since(mark)}")

    # Ctrl-C while gdb records a walk.
    mark = watch.mark()
    edit(main_cpp, "ArraySet(array, 3, 55);", "ArraySet(array, 4, 55);")
    end = time.monotonic() + WAIT
    while time.monotonic() < end and not any("gdb" in text for text in alive_below(watch.pid)):
        time.sleep(0.01)
    walking = [text for text in alive_below(watch.pid) if "gdb" in text]
    pressed = time.monotonic()
    os.write(watch.fd, b"\x03")
    status = watch.status(10)
    took = time.monotonic() - pressed
    if status is None:
        wrong.append("Ctrl-C did not end the watch within 10 s")
        watch.kill()
    elif status != 0:
        wrong.append(f"the watch ended at Ctrl-C with status {status}")
    time.sleep(1)
    browsing = {browser.process.pid, *descendants(browser.process.pid)}
    left = alive_below(os.getpid(), leave=browsing)
    # Wine's own server and services (Windows' system32) stay a while after their last program, so
    # that a batch of walks starts Wine once (wine-run's wineserver -p); they must end by themselves.
    if left and all(wine_service(text) for text in left):
        end = time.monotonic() + WINE_LINGERS
        while left and time.monotonic() < end:
            time.sleep(0.5)
            left = alive_below(os.getpid(), leave=browsing)
    if left:
        wrong.append("after Ctrl-C these processes that the watch started still run:\n  " + "\n  ".join(left))
    if not walking:
        wrong.append(f"no gdb ran after the last save, for Ctrl-C to end:\n{watch.since(mark)}")
    print(f"Ctrl-C {'while ' + walking[0].split()[0] + ' walked' if walking else ''}: the watch ended in {took:.1f} s")
    ended = browser.ask("status ended has ended")
    if "error" in ended:
        wrong.append(f"the page does not say that the watch has ended: {ended['error']}")
    browser.ask("shot ended")
    errors = browser.ask("quit")["errors"]
    browser.process.stdin.close()
    browser.process.wait(timeout=60)
    if errors:
        wrong.append("the page's console said: " + "; ".join(errors[:5]))
    for process in (watch, other):
        process.kill()

    if wrong:
        print("\n".join(wrong), file=sys.stderr)
        print(f"(the copy is kept in {clone}; the screenshots in {shots})", file=sys.stderr)
        sys.exit(1)
    shutil.rmtree(clone, ignore_errors=True)
    print(f"./course watch follows each save on {preset}, on the terminal and the page (screenshots in {shots})")


if __name__ == "__main__":
    main()
