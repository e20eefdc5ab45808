#!/usr/bin/env python3
"""Does with a lesson folder's .vscode what VS Code does, on a copy of the course.

  check_vscode.py --root <course root> --lesson <lesson folder, relative> --work <scratch folder>
      --gdb <gdb> --targets <targets.json> --target <this build's target> [--board | --openocd]

The copy keeps the real names of the lesson folders ("&", "(" and ")" in them) and lies in a
folder whose own name has a blank, a quote and brackets, as a student's home folder may. Each
task runs as VS Code runs it on Linux: its variables substituted as text, a shell task as
`bash -c <command line>` with VS Code's quoting, a process task as its command and arguments,
in a terminal of its own (a pseudo-terminal whose session it leads), after the tasks it depends
on. A launch configuration starts the way F5 starts it: its pre-launch task, then gdb with the
configuration's breakpoints.

Without --board: every task and launch configuration but the board's. With --board (in the
build of the target whose build folder the launch names, which has the board's tools): the
launch configurations that debug the emulated board through its gdb stub, and the tasks they
need. The task that starts the board runs in the background until its problem matcher says the
board is ready; then gdb-multiarch must reach the stub, and the task must end, board and all,
however VS Code ends it (Ctrl+C, SIGHUP, SIGTERM, its terminal closed). A port already taken must
end the task at once, in one line. The tests pick a free port and put it in place of the
documented one (other tests, or a student's own board, may hold that one); the files keep theirs.

With --openocd (in the build of the target whose ./course flash folder the launch names): the
launch configurations that debug a real board with the Cortex-Debug extension (type
"cortex-debug", servertype "openocd"), which starts OpenOCD with the configuration's
configFiles, loads the image through the probe and goes on. There is no board here: their
pre-launch task builds the image, then the target's emulated board stands in for OpenOCD, its gdb
stub on a port as OpenOCD's is, and gdb-multiarch does what Cortex-Debug has it do (connect,
load, the configuration's postLaunchCommands, continue): it must stop at main's return.

Every way, the files are checked for what no run on Linux shows: each board task starts the
board of the target its launch names as the course does (COURSE_GDB_PORT_BOARD, in targets.json,
which holds what each target's target.cmake says), a Cortex-Debug launch gives OpenOCD its
target's COURSE_OPENOCD_CONFIG and debugs what ./course flash writes, a shell task has no && or
|| (PowerShell 5.1, VS Code's shell on Windows, has neither), every launch configuration says
what to do on Windows and macOS.

(In Python, not CMake like the other checks: a task in a pseudo-terminal of its own, running in
the background while gdb talks to it, then ended by a signal, is beyond a CMake script; and no
Debian package runs tasks.json outside VS Code.)
"""
import argparse
import fcntl
import json
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import termios
import threading
import time

# How long a task or gdb may take on a loaded machine before the check gives up on it.
TASK_SECONDS = 240
READY_SECONDS = 30
STOP_SECONDS = 15

problems = []


def problem(text):
    problems.append(text)
    print("FAILED: " + text, flush=True)


def ok(text):
    print("ok: " + text, flush=True)


class Failed(Exception):
    """A check that the rest of the run depends on went wrong."""


def copy_course(root, work):
    """The course without its build folders, in a folder with an awkward name."""
    shutil.rmtree(work, ignore_errors=True)
    tree = os.path.join(work, "a student's course (copy)")
    shutil.copytree(root, tree, ignore=shutil.ignore_patterns("build", ".git"), symlinks=True)
    return tree


def read_json(path):
    try:
        with open(path, encoding="utf-8") as file:
            return json.load(file)
    except (OSError, ValueError) as error:
        raise Failed(f"{path} is not valid JSON: {error}") from error


# Variables as VS Code substitutes them, as plain text: a path is put in as it is, unquoted.
VARIABLE = re.compile(r"\$\{([^}]*)\}")


def substitute(value, folder):
    if isinstance(value, dict):
        return {**value, "value": substitute(value["value"], folder)}

    def one(match):
        name = match.group(1)
        known = {"workspaceFolder": folder, "workspaceRoot": folder,
                 "workspaceFolderBasename": os.path.basename(folder), "pathSeparator": "/",
                 "/": "/", "userHome": os.path.expanduser("~")}
        if name in known:
            return known[name]
        if name.startswith("env:"):
            return os.environ.get(name[4:], "")
        raise Failed(f"{value} uses ${{{name}}}, which this check does not know how VS Code fills in")

    return VARIABLE.sub(one, value)


def on_system(task, system):
    """The task as VS Code takes it on a system ("linux", "windows", "osx"): the system's own
    properties over the task's."""
    merged = {key: value for key, value in task.items() if key not in ("windows", "osx", "linux")}
    for key, value in task.get(system, {}).items():
        if key == "options" and isinstance(value, dict):
            merged["options"] = {**merged.get("options", {}), **value}
        else:
            merged[key] = value
    return merged


# VS Code's quoting of a shell task's command and arguments for bash: an argument is put in
# single quotes only if it holds a blank outside quotes; anything else is left to the shell.
def bash_needs_quotes(value):
    if len(value) >= 2 and value[0] in "'\"" and value[0] == value[-1]:
        return False
    quote = None
    i = 0
    while i < len(value):
        ch = value[i]
        if ch == quote:
            quote = None
        elif quote is not None:
            pass
        elif ch == "\\":
            i += 1
        elif ch in "'\"":
            quote = ch
        elif ch == " ":
            return True
        i += 1
    return False


def bash_quote(value):
    if isinstance(value, dict):
        kind, text = value.get("quoting", "strong"), value["value"]
        if kind == "strong":
            return "'" + text + "'"
        if kind == "weak":
            return '"' + text + '"'
        return re.sub(r"([ \"'])", r"\\\1", text)
    return "'" + value + "'" if bash_needs_quotes(value) else value


def shell_command_line(command, original, args):
    if not args and isinstance(command, str) and (command == original or bash_needs_quotes(original)):
        return command
    return " ".join(bash_quote(part) for part in [command, *args])


class Terminal:
    """A task in a terminal of its own: a pseudo-terminal, with the task as its session leader."""

    def __init__(self, argv, cwd, env):
        self.master, slave = os.openpty()
        self.output = b""
        self.lock = threading.Lock()
        # The reader alone closes the terminal (when told to), so that it never reads a file
        # descriptor that has been closed and given to something else.
        self.closing = threading.Event()
        self.drained = threading.Event()
        try:
            self.process = subprocess.Popen(
                argv, cwd=cwd, env=env, stdin=slave, stdout=slave, stderr=slave,
                start_new_session=True,
                preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        except OSError as error:
            os.close(self.master)
            raise Failed(f"could not start {argv[0]}: {error}") from error
        finally:
            os.close(slave)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while not self.closing.is_set():
            ready, _, _ = select.select([self.master], [], [], 0.1)
            if not ready:
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                data = b""
            if not data:
                # Every end of the terminal on the task's side is closed: nothing more to read.
                self.drained.set()
                self.closing.wait()
                break
            with self.lock:
                self.output += data
        os.close(self.master)
        self.drained.set()

    def text(self):
        with self.lock:
            return self.output.decode(errors="replace").replace("\r\n", "\n")

    def wait(self, seconds):
        try:
            status = self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None
        self.drained.wait(5)
        return status

    def session_left(self):
        """The processes still alive in the task's session, the task's own included."""
        left = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat", encoding="utf-8", errors="replace") as file:
                    stat = file.read()
            except OSError:
                continue
            fields = stat[stat.rindex(")") + 2:].split()
            if int(fields[3]) == self.process.pid and fields[0] != "Z":
                left.append(f"{entry} {stat[stat.index('(') + 1:stat.rindex(')')]}")
        return left

    def close_terminal(self):
        """As VS Code closes a task's terminal: the terminal is gone, and the kernel tells the
        task's session (SIGHUP)."""
        self.closing.set()
        self.reader.join()

    def kill(self):
        """After a failure: nothing this check started is left running."""
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        self.close_terminal()


class Lesson:
    def __init__(self, folder, gdb):
        self.folder = folder
        self.gdb = gdb
        self.tasks = read_json(os.path.join(folder, ".vscode", "tasks.json")).get("tasks", [])
        self.launch = read_json(os.path.join(folder, ".vscode", "launch.json")).get("configurations", [])
        self.terminals = []

    def task(self, label):
        found = [task for task in self.tasks if task.get("label") == label]
        if len(found) != 1:
            raise Failed(f"tasks.json has {len(found)} tasks labelled {label!r}")
        return found[0]

    def needs(self, label, seen=None):
        """The task and every task it depends on, depth first."""
        seen = [] if seen is None else seen
        depends = self.task(label).get("dependsOn", [])
        for dependency in [depends] if isinstance(depends, str) else depends:
            self.needs(dependency, seen)
        if label not in seen:
            seen.append(label)
        return seen

    def command(self, label, port=None):
        """What VS Code starts for the task: the argument list, the folder and the environment."""
        task = on_system(self.task(label), "linux")
        kind = task.get("type", "process")
        command = substitute(task["command"], self.folder)
        args = [substitute(arg, self.folder) for arg in task.get("args", [])]
        if port is not None:
            command, args = self.with_port(label, command, args, port)
        options = task.get("options", {})
        cwd = substitute(options.get("cwd", "${workspaceFolder}"), self.folder)
        env = dict(os.environ)
        env.update({key: substitute(value, self.folder) for key, value in options.get("env", {}).items()})
        if kind == "shell":
            line = shell_command_line(command, task["command"], args)
            shell = options.get("shell", {})
            argv = [shell.get("executable", "bash"), *shell.get("args", ["-c"]), line]
        elif kind == "process":
            argv = [command, *[arg["value"] if isinstance(arg, dict) else arg for arg in args]]
        else:
            raise Failed(f"task {label!r} is of type {kind!r}: only shell and process tasks are run here")
        return argv, cwd, env

    def with_port(self, label, command, args, port):
        """The task with a free port where it names the launch configurations' port (after a
        ":" or "=", as in port=1234 or tcp::1234)."""
        documented = self.documented_port()
        pattern = re.compile(rf"(?<=[:=]){documented}(?![0-9])")
        count = 0

        def swap(value):
            nonlocal count
            if isinstance(value, dict):
                return {**value, "value": swap(value["value"])}
            changed, n = pattern.subn(str(port), value)
            count += n
            return changed

        command, args = swap(command), [swap(arg) for arg in args]
        if count != 1:
            raise Failed(f"task {label!r} names the launch configuration's port {documented} "
                         f"{count} times, not once: {command} {args}")
        return command, args

    def documented_port(self):
        ports = {re.sub(r".*:", "", config["miDebuggerServerAddress"])
                 for config in self.launch if "miDebuggerServerAddress" in config}
        if len(ports) != 1:
            raise Failed(f"launch.json's board configurations connect to {len(ports)} ports: {ports}")
        return ports.pop()

    def run(self, label, port=None, dependencies=True):
        """Runs the task as VS Code does, after what it depends on; a background task is left
        running once its problem matcher says it is ready, and returned."""
        # What it depends on, each task once, in order: needs() has put them in order.
        for needed in self.needs(label)[:-1] if dependencies else []:
            self.run(needed, dependencies=False)
        task = on_system(self.task(label), "linux")
        argv, cwd, env = self.command(label, port)
        if not os.path.isdir(cwd):
            raise Failed(f"task {label!r} runs in {cwd}, which is not a folder")
        terminal = Terminal(argv, cwd, env)
        self.terminals.append(terminal)
        if task.get("isBackground"):
            ends = self.background(label)["endsPattern"]
            ends = re.compile(ends if isinstance(ends, str) else ends["regexp"])
            deadline = time.monotonic() + READY_SECONDS
            while time.monotonic() < deadline:
                if any(ends.search(line) for line in terminal.text().split("\n")):
                    return terminal
                if terminal.process.poll() is not None:
                    terminal.wait(5)
                    raise Failed(f"task {label!r} ended (status {terminal.process.returncode}) before "
                                 f"its problem matcher saw it ready:\n{terminal.text()}")
                time.sleep(0.05)
            raise Failed(f"task {label!r} was not ready after {READY_SECONDS} s:\n{terminal.text()}")
        status = terminal.wait(TASK_SECONDS)
        if status is None:
            raise Failed(f"task {label!r} did not end within {TASK_SECONDS} s:\n{terminal.text()}")
        if status != 0:
            raise Failed(f"task {label!r} failed with status {status}:\n  {' '.join(argv)}\n{terminal.text()}")
        ok(f"task {label!r}")
        return None

    def background(self, label):
        """The background part of a background task's problem matcher: without it VS Code would
        never know the task is ready, and a launch that waits for it would wait for ever."""
        matcher = self.task(label).get("problemMatcher")
        matchers = matcher if isinstance(matcher, list) else [matcher]
        found = [m["background"] for m in matchers if isinstance(m, dict) and "background" in m]
        if len(found) != 1 or "endsPattern" not in found[0]:
            raise Failed(f"background task {label!r} has no problem matcher with a \"background\" "
                         f"part that has an \"endsPattern\"")
        return found[0]

    def board_labels(self):
        """The tasks that the configurations which debug a board (emulated or real) need."""
        labels = []
        for config in self.launch:
            if "miDebuggerServerAddress" in config or is_cortex_debug(config):
                labels += [label for label in self.needs(config["preLaunchTask"]) if label not in labels]
        return labels

    def program(self, config):
        return substitute(config["program"], self.folder)

    def end_all(self):
        for terminal in self.terminals:
            if terminal.process.poll() is None:
                terminal.kill()
            terminal.close_terminal()


def gdb_breaks(config):
    """The configuration's breakpoints: VS Code sends them to gdb's machine interface; from the
    command line they go the same way."""
    breaks = []
    for command in config.get("setupCommands", []):
        if command["text"].startswith("-break-insert"):
            breaks += ["-ex", f'interpreter-exec mi "{command["text"]}"']
    return breaks


def is_cortex_debug(config):
    return config.get("type") == "cortex-debug"


def post_launch(config):
    """A Cortex-Debug configuration's postLaunchCommands as gdb gets them: one that starts with
    "-" is a command of gdb's machine interface, any other one of its console."""
    commands = []
    for command in config.get("postLaunchCommands", []):
        if command.startswith("-"):
            commands += ["-ex", f'interpreter-exec mi "{command}"']
        else:
            commands += ["-ex", command]
    return commands


STOPPED_AT_RETURN = re.compile(r"main \(\) at [^\n]*main\.cpp:[0-9]+\n[0-9]+[ \t]+return 0;")


def named_target(path, pattern, targets):
    """The target whose build folder a launch's file lies in, and its settings (None: none)."""
    found = re.search(pattern, path or "")
    if not found or found.group(1) not in targets:
        return None, None
    return found.group(1), targets[found.group(1)]


# (A launch debugs the lesson's build for the debugger, bin/debug/<program>, or the program.)
FLASH_FOLDER = r"/build/([^/]+)-flash/bin/(?:debug/)?[^/]+$"
BUILD_FOLDER = r"/build/([^/]+)/bin/(?:debug/)?[^/]+$"


def check_files(lesson, targets):
    """What the files must say for the systems that no run here shows."""
    for task in lesson.tasks:
        label = task.get("label")
        windows = on_system(task, "windows")
        if windows.get("type") == "shell":
            text = json.dumps([windows.get("command", ""), windows.get("args", [])])
            if "&&" in text or "||" in text:
                problem(f"task {label!r}: its shell command on Windows uses && or ||, which Windows "
                        f"PowerShell 5.1 (VS Code's shell there) does not have")
        if task.get("isBackground"):
            try:
                background = lesson.background(label)
                unknown = sorted(set(background) - {"activeOnStart", "beginsPattern", "endsPattern"})
                if unknown or background.get("activeOnStart") is not True:
                    problem(f"background task {label!r}: its matcher's \"background\" needs "
                            f"\"activeOnStart\": true (VS Code knows no {unknown}), or a launch "
                            f"would not wait for the task to be ready")
            except Failed as error:
                problem(str(error))
        if task.get("command") == "cmake" and {"-S", "-B"} <= set(task.get("args", [])):
            args = task["args"]
            if "-G" not in args or args[args.index("-G") + 1] != "Ninja":
                problem(f"task {label!r} configures without naming the generator (-G Ninja), so that "
                        f"CMake Tools or a Visual Studio on the student's machine builds the same way")
    for config in lesson.launch:
        name = config.get("name")
        try:
            lesson.task(config.get("preLaunchTask"))
        except Failed as error:
            problem(f"launch.json: {name!r}: {error}")
            continue
        for system in ("windows", "osx"):
            if system not in config:
                problem(f"launch.json: {name!r} has no {system} settings")
        program = config.get("windows", {}).get("program")
        if program is not None and not program.endswith(".exe"):
            problem(f"launch.json: {name!r} runs {program} on Windows, not an .exe")
        if is_cortex_debug(config):
            # A real board, as ./course flash reaches it: its target's image and OpenOCD's files.
            target, facts = named_target(config.get("executable"), FLASH_FOLDER, targets)
            if not facts or not facts["flash"] or not facts["openocd_config"]:
                problem(f"launch.json: {name!r} debugs {config.get('executable')}, not the image that "
                        f"./course flash writes for a board that OpenOCD reaches (build/<target>-flash/bin/)")
                continue
            wanted = {"request": "launch", "servertype": "openocd", "configFiles": facts["openocd_config"]}
            for key, value in wanted.items():
                if config.get(key) != value:
                    problem(f"launch.json: {name!r}: its {key} is {config.get(key)!r}, not {value!r} "
                            f"(the {target} target's)")
            if not any(c.startswith("-break-insert") for c in config.get("postLaunchCommands", [])):
                problem(f"launch.json: {name!r} sets no breakpoint (postLaunchCommands)")
        if "miDebuggerServerAddress" in config:
            # The board the course starts everywhere else, waiting for gdb on the configuration's
            # port, with the image the configuration debugs.
            task = lesson.task(config["preLaunchTask"])
            port = re.sub(r".*:", "", config["miDebuggerServerAddress"])
            target, facts = named_target(config.get("program"), BUILD_FOLDER, targets)
            if not facts or not facts["gdb_port_board"]:
                problem(f"launch.json: {name!r} debugs {config.get('program')}, which is no image of a "
                        f"target whose board serves gdb on a port (build/<target>/bin/)")
                continue
            board = [arg.replace("<port>", port) for arg in facts["gdb_port_board"]]
            emulator, wanted = os.path.basename(board[0]), [*board[1:], config["program"]]
            if task.get("type") != "process" or task.get("command") != emulator or task.get("args") != wanted:
                problem(f"task {task['label']!r} does not start the {target} target's board for {name!r}: it is\n"
                        f"  {task.get('type')} {task.get('command')} {task.get('args')}\nnot\n"
                        f"  process {emulator} {wanted}")
    # The README names the launches a student chooses from: by their names in launch.json.
    readme = os.path.join(lesson.folder, "README.md")
    with open(readme, encoding="utf-8") as file:
        text = file.read()
    section = text.split("\n## In VS Code\n", 1)[1].split("\n## ", 1)[0] if "\n## In VS Code\n" in text else ""
    named = re.findall(r'^- "([^"]+)":', section, re.M)
    names = [config.get("name") for config in lesson.launch]
    if named and sorted(named) != sorted(names):
        problem(f"README.md names the launches {named}, but launch.json has {names}")
    if not problems:
        ok("tasks.json and launch.json say what every system needs")


def check_host(lesson):
    """Every task that is not the board's, then every launch configuration for this machine."""
    board = lesson.board_labels()
    for task in lesson.tasks:
        if task["label"] not in board:
            lesson.run(task["label"])
    default = [task["label"] for task in lesson.tasks if task.get("group", {}).get("isDefault")]
    if len(default) != 1:
        problem(f"tasks.json has {len(default)} default build tasks (Ctrl+Shift+B runs the one)")
    for config in lesson.launch:
        if "miDebuggerServerAddress" in config or is_cortex_debug(config):
            continue
        name = config["name"]
        if config.get("type") != "cppdbg" or config.get("MIMode") != "gdb":
            problem(f"launch.json: {name!r} is not a cppdbg configuration with MIMode gdb")
            continue
        lesson.run(config["preLaunchTask"])
        program = lesson.program(config)
        if not os.path.isfile(program):
            problem(f"launch.json: {name!r}: its program {program} was not built")
            continue
        breaks = gdb_breaks(config)
        # One that stops somewhere must stop at main's return, where the lesson's memory is
        # complete; one without runs to its end from a stop in main.
        if breaks:
            gdb = [lesson.gdb, "-nx", "-batch", *breaks, "-ex", "run", program]
        else:
            gdb = [lesson.gdb, "-nx", "-batch", "-ex", "break main", "-ex", "run", "-ex", "continue", program]
        session = subprocess.run(gdb, cwd=lesson.folder, capture_output=True, text=True,
                                 timeout=TASK_SECONDS, check=False).stdout
        if breaks and not STOPPED_AT_RETURN.search(session):
            problem(f"launch.json: {name!r}: gdb did not stop at main's return:\n{session}")
        elif not breaks and ("Breakpoint 1, main ()" not in session or "exited normally" not in session):
            problem(f"launch.json: {name!r}: gdb did not stop in main and run the program to its end:\n{session}")
        else:
            ok(f"launch configuration {name!r}")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def stop(terminal, how):
    if how == "Ctrl+C in its terminal":
        os.write(terminal.master, b"\x03")
    elif how == "its terminal closed":
        terminal.close_terminal()
    else:
        terminal.process.send_signal(getattr(signal, how))


def ended(terminal, what):
    """The task has ended, and nothing it started is left running."""
    if terminal.wait(STOP_SECONDS) is None:
        problem(f"{what}: the task still runs {STOP_SECONDS} s later:\n{terminal.text()}")
        return False
    deadline = time.monotonic() + STOP_SECONDS
    while terminal.session_left() and time.monotonic() < deadline:
        time.sleep(0.1)
    left = terminal.session_left()
    if left:
        problem(f"{what}: left running: {left}")
        return False
    return True


def check_board(lesson):
    labels = lesson.board_labels()
    configs = [config for config in lesson.launch if "miDebuggerServerAddress" in config]
    for config in configs:
        # As F5 starts it: the pre-launch task (which builds the image first) until it is ready,
        # then gdb-multiarch on the configuration's program, connected to the board, stopping at
        # its breakpoint; gdb's end ends the board, and with it the task.
        name = config["name"]
        port = free_port()
        terminal = lesson.run(config["preLaunchTask"], port=port)
        if terminal is None:
            raise Failed(f"launch.json: {name!r}: its pre-launch task {config['preLaunchTask']!r} is no background task")
        program = lesson.program(config)
        gdb = [lesson.gdb, "-nx", "-batch", "-ex", f"target remote 127.0.0.1:{port}",
               *gdb_breaks(config), "-ex", "continue", program]
        session = subprocess.run(gdb, cwd=lesson.folder, capture_output=True, text=True,
                                 timeout=TASK_SECONDS, check=False)
        if not STOPPED_AT_RETURN.search(session.stdout):
            problem(f"launch.json: {name!r}: gdb-multiarch did not stop at main's return on the board:\n"
                    f"{session.stdout}{session.stderr}\n---- the board's terminal ----\n{terminal.text()}")
        if ended(terminal, f"{name!r} after gdb ended"):
            ok(f"launch configuration {name!r}, on the board")

    for label in labels:
        if not lesson.task(label).get("isBackground"):
            continue
        program = next(lesson.program(c) for c in configs if label in lesson.needs(c["preLaunchTask"]))
        # However VS Code ends the task, the board goes with it. gdb leaves the board halted
        # (disconnect, not detach, which would let the program run to its end and the board
        # stop by itself), so that it is the stop that ends it.
        for how in ("Ctrl+C in its terminal", "SIGHUP", "SIGTERM", "its terminal closed"):
            port = free_port()
            terminal = lesson.run(label, port=port, dependencies=False)
            gdb = [lesson.gdb, "-nx", "-batch", "-ex", f"target remote 127.0.0.1:{port}",
                   "-ex", "info registers pc", "-ex", "disconnect", program]
            answer = subprocess.run(gdb, capture_output=True, text=True, timeout=TASK_SECONDS, check=False)
            if not re.search(r"^pc +0x[0-9a-f]+", answer.stdout, re.M):
                problem(f"task {label!r}: the board's gdb stub did not answer gdb-multiarch:\n"
                        f"{answer.stdout}{answer.stderr}\n---- the board's terminal ----\n{terminal.text()}")
            if terminal.process.poll() is not None:
                problem(f"task {label!r} ended by itself once gdb was gone: {terminal.text()}")
                continue
            stop(terminal, how)
            if ended(terminal, f"task {label!r} stopped by {how}"):
                ok(f"task {label!r}: the stub answers, and {how} ends the board")

        # A port that something else holds (a board still running, another program): the task
        # ends at once and says so in one line, and VS Code never sees it ready.
        with socket.socket() as holder:
            holder.bind(("127.0.0.1", 0))
            holder.listen()
            port = holder.getsockname()[1]
            try:
                terminal = lesson.run(label, port=port, dependencies=False)
                problem(f"task {label!r} was ready on port {port}, which another program holds:\n{terminal.text()}")
            except Failed:
                terminal = lesson.terminals[-1]
                lines = [line for line in terminal.text().split("\n") if line.strip()]
                if terminal.process.returncode == 0 or len(lines) != 1 or "in use" not in lines[0]:
                    problem(f"task {label!r} on a port in use: expected one line that says so and a "
                            f"failure, got status {terminal.process.returncode} and:\n{terminal.text()}")
                else:
                    ok(f"task {label!r} on a port in use: {lines[0]}")


def check_openocd(lesson, board):
    """Each Cortex-Debug configuration as F5 starts it, the target's emulated board (<board>, its
    gdb stub on "<port>") standing in for OpenOCD at a real one."""
    configs = [config for config in lesson.launch if is_cortex_debug(config)]
    if not configs:
        raise Failed("launch.json has no Cortex-Debug configuration")
    for config in configs:
        name = config["name"]
        lesson.run(config["preLaunchTask"])
        program = substitute(config["executable"], lesson.folder)
        if not os.path.isfile(program):
            problem(f"launch.json: {name!r}: its executable {program} was not built by its pre-launch task")
            continue
        port = free_port()
        qemu = [*[arg.replace("<port>", str(port)) for arg in board], program]
        terminal = Terminal(qemu, lesson.folder, dict(os.environ))
        lesson.terminals.append(terminal)
        deadline = time.monotonic() + READY_SECONDS
        while "QEMU waiting for connection" not in terminal.text() and time.monotonic() < deadline:
            if terminal.process.poll() is not None:
                break
            time.sleep(0.05)
        gdb = [lesson.gdb, "-nx", "-batch", "-ex", f"target remote 127.0.0.1:{port}", "-ex", "load",
               *post_launch(config), "-ex", "continue", program]
        session = subprocess.run(gdb, cwd=lesson.folder, capture_output=True, text=True,
                                 timeout=TASK_SECONDS, check=False)
        if not STOPPED_AT_RETURN.search(session.stdout):
            problem(f"launch.json: {name!r}: gdb-multiarch did not stop at main's return on the "
                    f"emulated board:\n{session.stdout}{session.stderr}\n---- the board ----\n{terminal.text()}")
        else:
            ok(f"launch configuration {name!r}, on the emulated board in OpenOCD's place")
        terminal.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--lesson", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--gdb", required=True)
    parser.add_argument("--targets", required=True)
    parser.add_argument("--target", required=True)
    parser.add_argument("--board", action="store_true")
    parser.add_argument("--openocd", action="store_true")
    options = parser.parse_args()
    tree = copy_course(options.root, options.work)
    lesson = Lesson(os.path.join(tree, options.lesson), options.gdb)
    try:
        targets = read_json(options.targets)
        check_files(lesson, targets)
        if options.board:
            check_board(lesson)
        elif options.openocd:
            check_openocd(lesson, targets[options.target]["gdb_port_board"])
        else:
            check_host(lesson)
    except (Failed, subprocess.TimeoutExpired) as error:
        problem(str(error))
    finally:
        lesson.end_all()
    if problems:
        print(f"check_vscode.py: {len(problems)} check(s) of {options.lesson}/.vscode went wrong")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
