# The recorder of a memory walk: gdb runs the lesson's program and this script (gdb's Python API)
# steps through it line by line, writing down at every stop what a student would look at, in the
# trace that walks/trace.schema.json describes.
#   COURSE_WALK_PROGRAM=<program> COURSE_WALK_LESSON=<lesson folder> COURSE_WALK_TRACE=<trace.json>
#   COURSE_WALK_WORK=<folder for the program's output> COURSE_WALK_TARGET=<target's name>
#   [COURSE_WALK_CONNECT=<gdb's command that reaches the board>] [COURSE_WALK_FRAMED=1]
#   [COURSE_WALK_UNBUFFER=<gdb command>] [COURSE_WALK_INPUT_READ=<gdb expression>]
#   [COURSE_WALK_MEMORIES=<name> <address> <size>|...] [COURSE_WALK_NOTES=<sentence>|...]
#   [COURSE_WALK_INPUT=<file the program reads instead of the lesson's own input>
#    COURSE_WALK_INPUT_NAME=<the name it was given by>]
#       gdb -nx -batch [-x targets/shared/host/gdb-connect.py] -x record.py <program>
#
# Its parts: record_steps.py steps through the program, record_layouts.py lays out and shows the
# values, record_map.py maps the address space. This file starts the program, gives it its input,
# reads its output and writes the trace.
#
# The program's output goes to a file, read at every step; the recorder makes standard output
# unbuffered when main starts (COURSE_WALK_UNBUFFER, default setvbuf()), so that each write is in
# the file at the step that made it. Its input comes from a file too (the description's INPUT, or
# COURSE_WALK_INPUT), and at each step COURSE_WALK_INPUT_READ says how much of it the program has
# taken (default: glibc's file position less what stdin's buffer holds unread). On a board
# (COURSE_WALK_CONNECT: the target's "target remote | <stub command>") the board's console is the
# emulator's own standard streams: targets/shared/host/gdb-stub starts it with them on those files
# (COURSE_GDB_STUB_OUTPUT, COURSE_GDB_STUB_INPUT; COURSE_GDB_STUB_FRAMED where the console frames
# its line for the course's runner), its gdb stub on a socket of its own, and gdb connects through
# it (targets/shared/host/gdb-connect.py).
#
# Whatever fails ends the recording with one line on standard error, "course-walk: <what went
# wrong and what to do>", and gdb's status 1; make_walk.py passes that line on.
import json
import os
import re
import shlex
import signal
import sys
import threading
import time
import traceback

import gdb  # pylint: disable=import-error

# No compiled copies of the recorder or the lesson's memory-walk.py in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# pylint: disable=wrong-import-position
import record_layouts  # noqa: E402
import record_map  # noqa: E402
import record_steps  # noqa: E402
import walk  # noqa: E402

# glibc's stdin, read without its debug information: the file position of descriptor 0, less the
# bytes that the FILE has read ahead and holds unread (_IO_read_end - _IO_read_ptr, its second and
# third pointers, after an int that a pointer's alignment pads).
GLIBC_INPUT_READ = ("(long) lseek(0, 0L, 1) - (((char **) &_IO_2_1_stdin_)[2] "
                    "- ((char **) &_IO_2_1_stdin_)[1])")


class Settings:
    """What the build tells the recorder, from the environment (make_walk.py sets it)."""

    def __init__(self):
        env = os.environ
        missing = [name for name in ("COURSE_WALK_PROGRAM", "COURSE_WALK_LESSON", "COURSE_WALK_TRACE",
                                     "COURSE_WALK_WORK") if not env.get(name)]
        if missing:
            raise gdb.GdbError(f"{', '.join(missing)} not set: record a walk through "
                               "walks/make_walk.py (cmake --build <build folder> --target walks)")
        self.program = env["COURSE_WALK_PROGRAM"]
        self.lesson = env["COURSE_WALK_LESSON"]
        self.trace = env["COURSE_WALK_TRACE"]
        self.work = env["COURSE_WALK_WORK"]
        self.target = env.get("COURSE_WALK_TARGET") or "this PC"
        self.connect = env.get("COURSE_WALK_CONNECT", "")
        self.framed = env.get("COURSE_WALK_FRAMED") == "1"
        self.unbuffer = env.get("COURSE_WALK_UNBUFFER") or \
            "print (int)setvbuf(*(void**)&stdout, (char*)0, 2, 0)"
        self.input_read = env.get("COURSE_WALK_INPUT_READ") or GLIBC_INPUT_READ
        self.memories = env.get("COURSE_WALK_MEMORIES", "")
        self.notes = [note.strip() for note in env.get("COURSE_WALK_NOTES", "").split("|") if note.strip()]
        self.input = env.get("COURSE_WALK_INPUT", "")
        self.input_name = env.get("COURSE_WALK_INPUT_NAME", "")


def quietly():
    # In a C or POSIX locale gdb reads its strings as ASCII, and a folder named beyond it (a
    # student's "Kurs (ü)") fails to reach Python; Python itself reads them as UTF-8 then.
    if "ANSI_X3.4-1968" in gdb.execute("show host-charset", to_string=True):
        gdb.execute("set host-charset UTF-8")
    # No separate debug information (glibc's, libc6-dbg's in /usr/lib/debug): a walk never steps
    # into the C library (a step that lands there finishes the function), and reading glibc's
    # came to a third of each walk on this PC. The lesson's program has its own, in its file.
    for setting in ("pagination off", "confirm off", "debuginfod enabled off", "debug-file-directory",
                    "print pretty off", "print elements 200", "print null-stop on"):
        try:
            gdb.execute(f"set {setting}")
        except gdb.error:
            pass  # an older gdb without debuginfod


class Session:
    """The program's standard streams: its input from a file, its output to a file read at each
    step."""

    def __init__(self, settings, description):
        self.output_path = os.path.join(settings.work, f"{settings.program}.output")
        chosen = settings.input or getattr(description, "INPUT", None)
        self.input_path = os.path.join(settings.lesson, chosen) if chosen else None
        # The name the input was given by: the lesson's file, or the one given instead.
        self.input_name = (settings.input_name or os.path.basename(chosen)) if chosen else None
        self.input_text = None
        if self.input_path:
            try:
                with open(self.input_path, "rb") as file:
                    self.input_text = file.read().decode("latin-1")
            except OSError as error:
                raise gdb.GdbError(f"cannot read the input {self.input_path}: {error.strerror}") from None
        self.expression = settings.input_read
        self.read = 0

    def output(self):
        try:
            with open(self.output_path, "rb") as file:
                return file.read().decode("latin-1")
        except FileNotFoundError:
            return ""

    def input_read(self):
        """How many bytes of the input the program has taken so far."""
        if not self.input_text:
            return 0
        try:
            taken = int(gdb.parse_and_eval(self.expression))
        except (gdb.error, RuntimeError) as error:
            raise gdb.GdbError(f"cannot tell how much input the program has read "
                               f"(COURSE_WALK_INPUT_READ: {self.expression}): {error}") from None
        self.read = min(max(taken, self.read), len(self.input_text))
        return self.read

    def progress(self):
        return len(self.output()), self.input_read()


def start(settings, session):
    stdin = session.input_path or "/dev/null"
    if settings.connect:
        # The stub's program reads the input and writes to the output file (gdb-stub, which gdb
        # starts with this environment).
        os.environ["COURSE_GDB_STUB_OUTPUT"] = session.output_path
        os.environ["COURSE_GDB_STUB_INPUT"] = stdin
        if settings.framed:
            os.environ["COURSE_GDB_STUB_FRAMED"] = "1"
        program = shlex.quote(gdb.current_progspace().filename)
        # course-connect (targets/shared/host/gdb-connect.py) ends the session with the reason if it
        # fails.
        gdb.execute(f"course-connect {settings.connect} {program}")
    gdb.Breakpoint("main", internal=True, temporary=True)
    try:
        if settings.connect:
            gdb.execute("continue", to_string=True)
        else:
            # gdb runs the program through the shell: the redirections' paths are quoted for it.
            gdb.execute(f"run > {shlex.quote(session.output_path)} 2>&1 < {shlex.quote(stdin)}",
                        to_string=True)
    except gdb.error as error:
        raise gdb.GdbError(f"the program did not reach main: {error}") from None
    if not record_steps.alive():
        raise gdb.GdbError("the program ended before main")
    past_start_up()
    # Standard output unbuffered from main on, so that every write reaches the file at the step
    # that made it.
    try:
        gdb.execute(settings.unbuffer, to_string=True)
    except gdb.error as error:
        raise gdb.GdbError(f"could not make standard output unbuffered (COURSE_WALK_UNBUFFER: "
                           f"{settings.unbuffer}): {error}") from None


def past_start_up():
    """Where gdb stopped at main's "{", before its frame is set up (a Windows program: the
    compiler calls the C runtime's start-up, __main, from main's prologue, which gdb steps over
    only when it knows the program is Windows'), on to main's first line, as on every target."""
    sal = gdb.selected_frame().find_sal()
    if sal.symtab is None:
        return
    try:
        with open(sal.symtab.fullname(), encoding="utf-8", errors="replace") as file:
            text = file.read().splitlines()
    except OSError:
        return
    if 0 < sal.line <= len(text) and text[sal.line - 1].strip() == "{":
        gdb.execute("next", to_string=True)


def process_tree(root):
    """A process and all its descendants (gdb, the program, on a board the stub and the
    emulator), each with the processor time it has used so far in clock ticks, from /proc: each
    process's children as its threads list them (read a few times a second, so not the whole of
    /proc)."""
    tree, todo = {}, [root]
    while todo:
        pid = todo.pop()
        try:
            with open(f"/proc/{pid}/stat", encoding="latin-1") as file:
                fields = file.read().rsplit(")", 1)[1].split()
            tree[pid] = int(fields[11]) + int(fields[12])
            for task in os.listdir(f"/proc/{pid}/task"):
                with open(f"/proc/{pid}/task/{task}/children", encoding="latin-1") as file:
                    todo += [int(child) for child in file.read().split()]
        except (OSError, IndexError, ValueError):
            continue  # gone since its parent listed it
    return tree


def processor_seconds(root):
    """The processor time that a process and all its descendants have used so far, in seconds."""
    return sum(process_tree(root).values()) / os.sysconf("SC_CLK_TCK")


class Watch:
    """Watches each step while the program runs it, and stops the walk in the middle of a line
    that the program does not finish: where it dies of a signal (gdb stops it there, and the
    stop names the signal), or where it spends more than RUNNING seconds of processor time on one
    step (a loop that never ends; a step of the course's lessons takes a small fraction of a
    second, and a loaded machine stretches a step's time on the clock, not the processor time it
    needs), or WAITING seconds on the clock (a program that waits for something that never
    comes). It stops the program as gdb's Ctrl+C does, by interrupting gdb itself; where that
    does not stop it within GRACE seconds (on a board gdb steps through a loop instruction by
    instruction, and the interruption comes between two steps, where the emulator has nothing to
    stop), it ends the program, and on a board the emulator, outright."""

    RUNNING = 5
    WAITING = 120
    GRACE = 2

    def __init__(self, lesson):
        self.lesson = lesson
        self.ending = None  # {"how": "signal" or "stuck", "signal", "meaning", "seconds", "where"}
        self.fired = None   # why the watch interrupted gdb: "running" or "waiting"
        self.began = None   # (clock, processor time) when the step under way began
        self.lock = threading.Lock()
        self.done = threading.Event()
        gdb.events.stop.connect(self.stopped)
        threading.Thread(target=self.watch, daemon=True).start()

    def step_begins(self):
        with self.lock:
            self.began = (time.monotonic(), processor_seconds(os.getpid()))

    def stop(self):
        self.done.set()

    def watch(self):
        fired_at = None
        while not self.done.wait(0.5):
            with self.lock:
                if self.ending:
                    return
                if self.fired:
                    if time.monotonic() - fired_at < self.GRACE:
                        continue
                    self.halt_locked({"how": "stuck", "seconds": self.seconds()}, None)
                    for pid in process_tree(os.getpid()):
                        if pid != os.getpid():
                            try:
                                os.kill(pid, signal.SIGKILL)
                            except OSError:
                                pass  # gone already
                    return
                if self.began is None:
                    continue
                clock, used = self.began
                if processor_seconds(os.getpid()) - used >= self.RUNNING:
                    self.fired = "running"
                elif time.monotonic() - clock >= self.WAITING:
                    self.fired = "waiting"
                else:
                    continue
                fired_at = time.monotonic()
            os.kill(os.getpid(), signal.SIGINT)

    def seconds(self):
        return self.RUNNING if self.fired == "running" else self.WAITING

    def where(self):
        """The lesson's line that the program is in the middle of: its innermost frame's."""
        try:
            frames = self.lesson.frames()
        except gdb.error:
            frames = []
        if not frames:
            return None
        sal = frames[0].find_sal()
        return {"file": self.lesson.path(sal.symtab), "line": sal.line,
                "function": record_steps.short_name(frames[0])}

    def stopped(self, event):
        if not isinstance(event, gdb.SignalEvent) or self.ending:
            return
        name = event.stop_signal
        if name == "SIGINT" and self.fired:
            self.halt({"how": "stuck", "seconds": self.seconds()})
        elif name not in ("SIGINT", "SIGTRAP"):
            try:
                meaning = signal.strsignal(signal.Signals[name])
            except (KeyError, ValueError):
                meaning = None
            self.halt({"how": "signal", "signal": name, "meaning": meaning})

    def halt(self, ending):
        """(In gdb's own thread, where the program has stopped: where it stands can be read.)"""
        where = self.where()
        with self.lock:
            self.halt_locked(ending, where)

    def halt_locked(self, ending, where):
        if not self.ending:
            self.ending = dict(ending, where=where)
            record_steps.HALTED.append(True)

    def interrupted(self):
        """After gdb was interrupted outside a step (the watch's, between gdb's commands): the
        ending it stands for."""
        if self.fired and not self.ending:
            self.halt({"how": "stuck", "seconds": self.seconds()})
        return self.ending is not None


# The signal by which make_walk.py stops a walk from outside. (gdb's own, SIGINT and SIGTERM,
# interrupt the program or gdb itself in the middle of a step: the one may let the walk go on
# as if nothing came, the other makes gdb abort.)
STOP_SIGNAL = signal.SIGUSR1


def ending_sentence(ending):
    """The one line that says where and how the program stopped in the middle of a line."""
    where = ending["where"]
    at = f"line {where['line']} of {where['file']} in {where['function']}()" if where else "a line"
    if ending["how"] == "signal":
        meaning = f" ({ending['meaning']})" if ending["meaning"] else ""
        return f"the program died of {ending['signal']}{meaning} at {at}: that line never finished"
    if ending["how"] == "lost":
        if not ending["reached"]:
            return f"the program was lost at {at}, with no word from gdb of its end"
        return f"the connection to the program was lost at {at}: did {ending['reached']} end?"
    if ending["seconds"] == Watch.RUNNING:
        return f"{at} did not finish within {ending['seconds']} s: a loop that never ends?"
    return (f"{at} did not finish within {ending['seconds']} s, and the program used no "
            "processor time meanwhile: does it wait for something that never comes?")


def left_how(steps):
    """Once gdb has no program any more and neither the walk's watch nor main's return ended it:
    how it went, as an ending (Watch.ending's form), or None while gdb still has it or it has
    ended by itself ($_exitcode). A program killed from outside (by the kernel, or kill -9) has
    died of that signal ($_exitsignal); one that gdb lost with no word of its end (a board's
    emulator, Wine or a bridge gone, the remote connection closed) was lost: never a return."""
    if record_steps.alive() or gdb.convenience_variable("_exitcode") is not None:
        return None
    where = None
    if steps:
        last = steps[-1]
        where = {"file": last["file"], "line": last["line"], "function": last["stack"][0]["function"]}
    number = gdb.convenience_variable("_exitsignal")
    if number is not None:
        try:
            name = signal.Signals(int(number)).name
            meaning = signal.strsignal(int(number))
        except ValueError:
            name, meaning = f"SIG{int(number)}", None
        return {"how": "signal", "signal": name, "meaning": meaning, "where": where}
    return {"how": "lost", "where": where, "reached": reached()}


def reached():
    """What gdb reaches the program through, as the target names it ($course_board, which the
    debugger's options set: a board, an emulator, Wine's gdbserver.exe), or None where gdb runs
    the program itself."""
    name = gdb.convenience_variable("course_board")
    try:
        return name.string() if name is not None else None
    except gdb.error:
        return None


def finish_program():
    """Lets the program end and returns its exit status, or None."""
    try:
        while record_steps.alive():
            gdb.execute("continue", to_string=True)
    except gdb.error:
        pass
    try:
        return int(gdb.parse_and_eval("$_exitcode"))
    except (gdb.error, TypeError):
        return None


def cut_sentence(cut, max_steps, session):
    step, file, line, function = cut
    read = ""
    if session.input_text:
        read = (f", with {session.read} of the input's {len(session.input_text)} bytes read "
                f"(the rest is not walked)")
    return (f"The walk was cut after {step} steps, at line {line} of {file} in {function}{read}: "
            f"a walk holds at most {max_steps} steps.")


def record(settings):
    os.makedirs(settings.work, exist_ok=True)
    description_file = os.path.join(settings.lesson, walk.DESCRIPTION_FILE)
    description = walk.load_description(description_file)
    session = Session(settings, description)
    start(settings, session)
    layout, heap = record_map.address_map(settings.memories)
    if settings.connect:
        record_map.cache_memory(layout)
    layouts = record_layouts.Layouts()
    values = record_layouts.Values(layouts, getattr(description, "IN_HEX", []))
    lesson = record_steps.Lesson(settings.lesson, getattr(description, "STEP_OVER", []))
    max_steps = getattr(description, "MAX_STEPS", walk.DEFAULT_MAX_STEPS)
    watch = Watch(lesson)
    # make_walk.py stops a walk from outside (Ctrl+C, a closed terminal, kill) with STOP_SIGNAL,
    # which gdb leaves to Python: the walk ends at its next step, and no trace is written.
    stopped_from_outside = []
    signal.signal(STOP_SIGNAL, lambda _number, _frame: stopped_from_outside.append(True))

    def progress():
        # (Called as each step is recorded: the next one begins.)
        if stopped_from_outside:
            raise KeyboardInterrupt
        watch.step_begins()
        return session.progress()

    recorder = record_steps.Recorder(lesson, values, heap,
                                     lesson.globals(getattr(description, "GLOBALS", None), description_file),
                                     progress, max_steps, layout["stack top"]["address"])
    cut, status = None, None
    try:
        cut = recorder.walk()
        # (Through Windows' gdbserver the watch's interruption may end the step as an error of
        # gdb's, not as a stop: the watch's ending all the same.)
        if cut is None and not watch.interrupted():
            status = finish_program()
    except KeyboardInterrupt:
        # gdb was interrupted between its commands: by the watch, or from outside (Ctrl+C).
        if not watch.interrupted():
            raise gdb.GdbError("the walk was interrupted") from None
    except (gdb.error, gdb.GdbError):
        # (The watch ended the program, and on a board the emulator: gdb has lost it. Or the
        # connection to the program was lost in the middle of a step's reading: that step is
        # not recorded, and the walk ends at the one before.)
        if not watch.ending and not left_how(recorder.steps):
            raise
    finally:
        watch.stop()
    if stopped_from_outside:
        raise gdb.GdbError("the walk was interrupted")
    # (A program that gdb no longer has, though main never returned: how it went.)
    ending = watch.ending or (left_how(recorder.steps) if not recorder.ends.main_returned else None)
    if ending and not ending["where"] and recorder.steps:
        # Where the watch had to end the program outright: the line of the last step, which the
        # program began and never finished.
        last = recorder.steps[-1]
        ending["where"] = {"file": last["file"], "line": last["line"],
                           "function": last["stack"][0]["function"]}
    if ending and ending["how"] == "lost" and not recorder.steps:
        raise gdb.GdbError(f"{ending_sentence(ending)} (before the walk's first step)")
    unfinished = {}
    if ending:
        cut = None
        unfinished = {"unfinished": ending["where"]} if ending["where"] else {}
        try:
            gdb.execute("kill", to_string=True)
        except gdb.error:
            pass
    if ending and ending["how"] == "signal":
        ended = "signal"
        cut_text = None
    elif ending:
        ended = "connection lost" if ending["how"] == "lost" else "cut"
        sentence = ending_sentence(ending)
        cut_text = f"{sentence[0].upper()}{sentence[1:]}"
    elif cut is None:
        ended = "main returned"
        cut_text = None
        # main is the outermost frame gdb knows, which it cannot finish: what it returned is
        # what the program's end hands on, its exit status.
        recorder.notes.append({"id": None, "function": "main",
                               "value": str(status) if status is not None else "<unavailable>"})
    else:
        cut_text = cut_sentence(cut, max_steps, session)
        ended = "cut"
        try:
            gdb.execute("kill", to_string=True)
        except gdb.error:
            pass
    output = session.output()
    # The last step: the program has ended (or been stopped), everything it wrote is there.
    recorder.steps.append({"file": None, "line": None, "stack": [], "globals": [],
                           "output": len(output), "input read": session.read, "ended": ended,
                           "exit status": status, **unfinished,
                           **recorder.calls(recorder.gone_at_end() if ended == "main returned" else [])})
    sources = {}
    for step in recorder.steps:
        for frame in step["stack"]:
            if frame["file"] not in sources:
                with open(os.path.join(settings.lesson, frame["file"]), encoding="utf-8") as file:
                    sources[frame["file"]] = file.read()
    trace = {
        "program": settings.program,
        "recorder": walk.recorder_version(),
        "target": {"name": settings.target, "pointer size": int(gdb.parse_and_eval("sizeof(void*)")),
                   "int size": int(gdb.parse_and_eval("sizeof(int)")), "byte order": values.order,
                   "data address offset": data_address_offset(), "notes": settings.notes,
                   "randomisation off": randomisation_off(settings)},
        "build": build(),
        "output note": "Standard output was made unbuffered when main started, so that each "
                       "write shows at the step that made it.",
        "input": session.input_name,
        "input text": session.input_text,
        "cut": cut_text,
        "signal": {"name": ending["signal"], "meaning": ending["meaning"]}
                  if ending and ending["how"] == "signal" else None,
        "sources": sources,
        "layouts": layouts.by_name,
        "functions": values.functions,
        "address map": layout,
        "output": output,
        "steps": recorder.steps,
    }
    walk.write_whole(settings.trace, json.dumps(trace, indent=None, separators=(",", ":")) + "\n")
    if ending:
        print(f"course-walk: {ending_sentence(ending)} (the walk shows the program up to there)",
              file=sys.stderr)
    elif cut_text:
        print(f"course-walk: {cut_text}", file=sys.stderr)


def randomisation_off(settings):
    """Whether gdb turned the randomisation of the address space off for this run: where gdb runs
    the program itself, as it does on this PC. A program that gdb reaches through a stub (a
    board's, qemu-ppc's, Windows' gdbserver.exe under Wine) is laid out as it would be anyway."""
    if settings.connect:
        return False
    return "on" in gdb.execute("show disable-randomization", to_string=True).split("is")[-1]


def build():
    """How the program was built, from main's unit's producer (GCC records its flags there): the
    optimisation level that counted, the last -O flag (none is -O0), and the producer itself."""
    producer = ""
    symbol = gdb.lookup_global_symbol("main")
    if symbol is not None and symbol.symtab is not None:
        producer = getattr(symbol.symtab, "producer", None) or ""
    levels = re.findall(r"(?:^|\s)(-O[0-9a-z]*)(?=\s|$)", producer)
    level = levels[-1] if levels else "-O0"
    return {"optimisation": "-O1" if level == "-O" else level, "compiler": producer}


def data_address_offset():
    """What gdb adds to a data pointer's value to show the address it points at: 0 where code and
    data share one address space; on a target whose data has an address space of its own (the
    ATmega328P's RAM) the place gdb moves that space to, so that its addresses differ from the
    code's. A program that prints a pointer prints its value, without it."""
    try:
        return int(gdb.parse_and_eval("(char *) 0x100")) - 0x100
    except (gdb.error, RuntimeError):
        return 0


def main():
    quietly()
    try:
        record(Settings())
    except gdb.GdbError as error:
        say(str(error))
    except OSError as error:
        say(f"cannot write {error.filename}: {error.strerror} (is the build folder writable?)")
    except (gdb.error, gdb.MemoryError) as error:
        say(f"gdb failed while walking ({error}): walk it again; if it fails the same way, "
            "report it with this line")
    except Exception as error:  # pylint: disable=broad-except
        # A fault of the recorder, not of the lesson: where it lies, in one line.
        where = traceback.extract_tb(error.__traceback__)[-1]
        say(f"the recorder failed at {os.path.basename(where.filename)}:{where.lineno} "
            f"({type(error).__name__}: {error}): a fault in walks/ or in the lesson's "
            f"{walk.DESCRIPTION_FILE}, to report with this line")


def say(line):
    """One line on standard error, and the end of gdb with status 1."""
    print(f"course-walk: {line}", file=sys.stderr)
    sys.stderr.flush()
    try:
        gdb.execute("kill", to_string=True)
    except gdb.error:
        pass
    gdb.execute("quit 1")


main()
