"""The memory walks' recorder (record.py), its part on stepping: from main into the functions
whose source lies in the lesson's folder and over everything else, one step at a line, and at
each step what a student would look at. Runs inside gdb, in its Python.

Where a step lands in other code (the C library, the course's own support) or in a function the
lesson's description steps over, it finishes that function and steps on. At each stop it records
the source line, the call stack, every variable in scope in the lesson's frames and the lesson's
own globals (name, type, size, address, value, and the bytes as they lie in memory), which calls
of the lesson's functions began and which returned since the last step, how much the program has
written and read, and for the map the stack pointer, where each frame ends and, with glibc, the
heap's end."""
import os

import gdb  # pylint: disable=import-error

import record_layouts
import record_map


class Lesson:
    """Which code is the lesson's: the functions whose source lies in its folder."""

    def __init__(self, folder, step_over):
        self.folder = os.path.realpath(folder)
        self.step_over = set(step_over)

    def path(self, symtab):
        """The path of a source file inside the lesson's folder, or None for any other file."""
        if symtab is None:
            return None
        path = os.path.realpath(symtab.fullname())
        if os.path.commonpath([path, self.folder]) != self.folder:
            return None
        return os.path.relpath(path, self.folder)

    def owns(self, frame):
        return self.path(frame.find_sal().symtab) is not None

    def frames(self):
        """The frames of the lesson's own functions, innermost first."""
        frames = []
        frame = gdb.selected_frame()
        while frame is not None:
            if self.owns(frame):
                frames.append(frame)
            frame = frame.older()
        return frames

    def stepped_into(self, frame):
        """Whether the walk stops in this frame: the lesson's, and not stepped over."""
        return self.owns(frame) and short_name(frame) not in self.step_over

    def globals(self, wanted, description_file):
        """The variables that the lesson's main.cpp defines outside a function (student,
        operations), or those that the description names (`wanted`). (Only the lesson's own
        symbol table is read: on a board, the C library's tables hold functions that the linker
        dropped, at made-up addresses that overlap main's, and once read they would hide main
        from gdb.)"""
        symbols = []
        if wanted is None:
            main_symbol = gdb.lookup_global_symbol("main")
            if main_symbol is None:
                raise gdb.GdbError("this build has no debug information for main: build it as the "
                                   "course's presets do (with -g)")
            symtab = main_symbol.symtab
            for block in (symtab.global_block(), symtab.static_block()):
                for symbol in block:
                    if symbol.is_variable and self.path(symbol.symtab) is not None \
                            and symbol.name not in [s.name for s in symbols]:
                        symbols.append(symbol)
            symbols.sort(key=lambda symbol: symbol.line)
            return symbols
        for name in wanted:
            symbol = gdb.lookup_global_symbol(name) or gdb.lookup_static_symbol(name)
            if symbol is None or not symbol.is_variable or self.path(symbol.symtab) is None:
                raise gdb.GdbError(f"{description_file} names a global that the lesson does not "
                                   f"define: {name} (take it out of GLOBALS, or define it)")
            symbols.append(symbol)
        return symbols


def function_name(frame):
    function = frame.function()
    return function.print_name if function is not None else (frame.name() or "??")


def short_name(frame):
    """The function's name without its parameter list: calc::sum, not calc::sum(int, int)."""
    return function_name(frame).split("(")[0]


def alive():
    inferior = gdb.selected_inferior()
    return inferior.pid != 0 and gdb.selected_thread() is not None


def place(frame):
    """Which call of which function stands at which line."""
    return (function_name(frame), int(frame.read_register("sp")), frame.find_sal().line)


def outer(frame):
    frame = frame.older()
    while frame is not None:
        yield frame
        frame = frame.older()


def frame_variables(values, frame, line):
    """The arguments and locals of a frame, outer blocks first, each from the line that declares
    it on (a later local already has its memory, but the student has not met it yet)."""
    found = []
    names = set()
    block = frame.block()
    blocks = []
    while block is not None:
        blocks.append(block)
        if block.function is not None:
            break
        block = block.superblock
    for block in reversed(blocks):
        for symbol in block:
            if not (symbol.is_argument or symbol.is_variable) or symbol.name in names:
                continue
            if not symbol.is_argument and symbol.line > line:
                continue
            names.add(symbol.name)
            record = values.variable(symbol.name, symbol.value(frame), "stack")
            record["argument"] = symbol.is_argument
            found.append(record)
    return found


def arguments(values, frame):
    """A call's arguments, each by name with its value as the page shows it."""
    found = []
    try:
        block = frame.block()
    except RuntimeError:
        return found
    while block is not None and block.function is None:
        block = block.superblock
    if block is None:
        return found
    for symbol in block:
        if symbol.is_argument:
            found.append({"name": symbol.name,
                          "value": record_layouts.shown(values.variable(symbol.name, symbol.value(frame), "stack"))})
    return found


class Returned(gdb.FinishBreakpoint):
    """Where a call of a lesson's function returns to its caller: notes the function and the
    value it returned (gdb's finish value; None for a void function) and lets the program go on,
    whatever the walk was doing (a step, or finishing a function stepped over)."""

    def __init__(self, frame, name, into):
        super().__init__(frame, internal=True)
        self.silent = True
        self.name = name
        self.into = into
        function = frame.function()
        self.void = function is None or function.type.target().code == gdb.TYPE_CODE_VOID

    def stop(self):
        value = None
        if not self.void:
            try:
                value = "<unavailable>" if self.return_value is None else \
                    self.return_value.format_string(pretty_structs=False, max_elements=200)
            except gdb.error:
                value = "<unavailable>"
        self.into.append({"function": self.name, "value": value})
        return False

    def out_of_scope(self):
        pass  # the call ended another way (the program ended in it): nothing returned


class Recorder:
    """The steps of a walk, recorded one by one. `progress()` gives the program's output and
    input so far, as (bytes written, bytes of the input read)."""

    def __init__(self, lesson, values, heap, globals_, progress, max_steps):
        self.lesson = lesson
        self.values = values
        self.heap = heap
        self.globals = globals_
        self.progress = progress
        self.max_steps = max_steps
        self.steps = []
        self.frame_ids = []  # (function, id) of the last step's frames, outermost first
        self.next_id = 1
        self.previous = {}   # (frame id or "global", name) -> bytes of the last step
        self.places = set()   # where each frame stood at the last step
        self.callers = set()  # where the frames that had made a call stood
        self.entered = []     # the calls that began since the last step
        self.returned = []    # the calls that returned since the last step (Returned notes them)
        self.watched = []     # the Returned breakpoints, kept alive while their calls last

    def identify(self, frames):
        """A number for each frame that stays the same while the call lasts: the same function at
        the same depth, under the same callers, as at the last step."""
        ids = []
        for depth, frame in enumerate(reversed(frames)):
            name = function_name(frame)
            if depth < len(self.frame_ids) and self.frame_ids[depth][0] == name \
                    and ids == [i for _, i in self.frame_ids[:depth]]:
                ids.append(self.frame_ids[depth][1])
            else:
                ids.append(self.next_id)
                self.next_id += 1
        self.frame_ids = [(function_name(f), i) for f, i in zip(reversed(frames), ids)]
        return list(reversed(ids))

    def changes(self, owner, record):
        """The byte offsets that differ from the same variable's bytes at the last step."""
        key = (owner, record["name"], record["address"])
        before = self.previous.get(key)
        self.previous[key] = record["bytes"]
        if before is None or len(before) != len(record["bytes"]):
            return []
        return [i // 2 for i in range(0, len(before), 2) if before[i:i + 2] != record["bytes"][i:i + 2]]

    def enter(self, frame):
        """A call of a lesson's function has begun: noted with its arguments, and watched for its
        return."""
        name = short_name(frame)
        self.entered.append({"function": name, "arguments": arguments(self.values, frame)})
        try:
            self.watched.append(Returned(frame, name, self.returned))
        except (ValueError, RuntimeError, gdb.error):
            pass  # the outermost frame, or one gdb cannot return from: no return to note
        self.watched = [b for b in self.watched if b.is_valid()]

    def calls(self):
        """What began and what returned since the last step, for the step being recorded."""
        found = {"entered": self.entered, "returned": list(self.returned)}
        self.entered = []
        self.returned.clear()
        return found

    def record(self):
        frames = self.lesson.frames()
        self.places = {place(frame) for frame in frames}
        self.callers = {place(frame) for frame in frames[1:]}
        known = {i for _, i in self.frame_ids}
        ids = self.identify(frames)
        for frame, frame_id in reversed(list(zip(frames, ids))):
            if frame_id not in known:
                self.enter(frame)
        stack = []
        for frame, frame_id in zip(frames, ids):
            sal = frame.find_sal()
            variables = frame_variables(self.values, frame, sal.line)
            for record in variables:
                record["changed"] = self.changes(frame_id, record)
            stack.append({"function": short_name(frame), "id": frame_id,
                          "file": self.lesson.path(sal.symtab), "line": sal.line,
                          "stack pointer": hex(int(frame.read_register("sp"))),
                          "frame top": record_map.frame_top(frame), "variables": variables})
        found = []
        for symbol in self.globals:
            record = self.values.variable(symbol.name, symbol.value(), "static")
            record["changed"] = self.changes("global", record)
            found.append(record)
        end = self.heap.end()
        written, read = self.progress()
        self.steps.append({"file": stack[0]["file"], "line": stack[0]["line"], "stack": stack,
                           "globals": found, "output": written, "input read": read,
                           "stack pointer": stack[0]["stack pointer"],
                           "heap end": hex(end) if end is not None else None, **self.calls()})

    def settle(self):
        """After a step: out of any code that is not the lesson's, or not to be stepped into, and
        on to the start of a line. False when main has returned."""
        returned_to = None
        for _ in range(10000):
            if not alive():
                return False
            frame = gdb.selected_frame()
            if not self.lesson.stepped_into(frame):
                if not any(self.lesson.stepped_into(f) for f in outer(frame)):
                    return False  # main has returned: only the C library's exit is left
                if self.lesson.owns(frame):
                    self.enter(frame)  # a lesson's function stepped over: its call still shows
                gdb.execute("finish", to_string=True)
                if alive():
                    # Back at the line that made the call (in its middle, or at a line table
                    # entry of its own for the rest of it): that line has had its stop.
                    back = place(gdb.selected_frame())
                    returned_to = back if back in self.places else None
                continue
            sal = frame.find_sal()
            here = place(frame)
            if frame.pc() != sal.pc or here == returned_to or here in self.callers:
                # Back from a call at the line that made it, in its middle or at a line table
                # entry of its own for the rest of the line: that line has had its stop, so on
                # to the next, as if the call had been stepped over (the same with or without
                # line information for the C library).
                gdb.execute("step", to_string=True)
                continue
            return True
        raise gdb.GdbError("could not find the way back to the lesson's code after 10000 steps "
                           "in other code")

    def walk(self):
        """Steps until main returns, or the walk is as long as a walk may be. Returns None, or
        where it was cut: (step, file, line, function)."""
        self.record()
        while True:
            if len(self.steps) >= self.max_steps:
                last = self.steps[-1]
                return (len(self.steps), last["file"], last["line"], last["stack"][0]["function"])
            try:
                gdb.execute("step", to_string=True)
            except gdb.error:
                return None
            if not self.settle():
                return None
            self.record()
