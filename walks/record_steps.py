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


# Set once the program has stopped for good in the middle of a line (it died of a signal, or a
# line did not finish in time, record.py's Watch): from then on the walk takes no further step.
HALTED = []


def alive():
    inferior = gdb.selected_inferior()
    return not HALTED and inferior.pid != 0 and gdb.selected_thread() is not None


def place(frame):
    """Which call of which function stands at which line."""
    return (function_name(frame), int(frame.read_register("sp")), frame.find_sal().line)


def outer(frame):
    frame = frame.older()
    while frame is not None:
        yield frame
        frame = frame.older()


def frame_variables(values, frame, line, places=None):
    """The arguments and locals of a frame, outer blocks first, each from the line that declares
    it on (a later local already has its memory, but the student has not met it yet). `places`,
    where given, gets each one's address as gdb's pointer to it, by name (None in a register)."""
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
            value = symbol.value(frame)
            record = values.variable(symbol.name, value, "stack")
            record["argument"] = symbol.is_argument
            found.append(record)
            if places is not None:
                places[symbol.name] = value.address if record["address"] else None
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


def is_void(frame):
    function = frame.function()
    return function is None or function.type.target().code == gdb.TYPE_CODE_VOID


class Returned(gdb.FinishBreakpoint):
    """Where a call of a lesson's function returns to its caller: notes the call (by its frame's
    id) and the value it returned (gdb's finish value; None for a void function) and lets the
    program go on, whatever the walk was doing (a step, or finishing a function stepped over)."""

    def __init__(self, frame, frame_id, notes):
        super().__init__(frame, internal=True)
        self.silent = True
        self.frame_id = frame_id
        self.name = short_name(frame)
        self.notes = notes
        self.void = is_void(frame)
        self.seen = False

    def stop(self):
        value = None
        if not self.void:
            try:
                value = "<unavailable>" if self.return_value is None else \
                    self.return_value.format_string(pretty_structs=False, max_elements=200)
            except gdb.error:
                value = "<unavailable>"
        self.notes.append({"id": self.frame_id, "function": self.name, "value": value})
        self.seen = True  # its work is done: the walk deletes it (gdb's stop() may not)
        return False

    def out_of_scope(self):
        pass  # the call ended another way, or gdb lost sight of its frame: the walk sees it gone


def finished_value(text, void):
    """The value that gdb's finish says a function returned ("Value returned is $1 = 30"): None
    for a void function, "<unavailable>" where gdb did not say."""
    if void:
        return None
    for line in text.splitlines():
        if line.startswith("Value returned is ") and " = " in line:
            return line.split(" = ", 1)[1]
    return "<unavailable>"


def history_number(said):
    """The number of the value that gdb's print has just put in its history ("$7 = 0"), or None."""
    head = said.split(" = ", 1)[0].strip()
    return int(head[1:]) if head.startswith("$") and head[1:].isdigit() else None


def finish(void):
    """gdb's finish of the selected frame, and the value the function returned (finished_value()).
    A gdb that prints "Value returned is ..." past the output that Python captures still puts the
    value in its history: a marker printed before the finish tells whether it added one."""
    marker = None if void else history_number(gdb.execute("print 0", to_string=True))
    value = finished_value(gdb.execute("finish", to_string=True), void)
    if value == "<unavailable>" and marker is not None and alive():
        said = gdb.execute("print $", to_string=True)
        if history_number(said) == marker + 2:
            value = said.split(" = ", 1)[1].strip()
    return value


class Ends:
    """Where calls end, known without gdb's reading of the stack, which an optimising build can
    defeat (the ATmega328P's: gdb cannot always find a function's caller there): main's return,
    by a breakpoint where main returns to, and each call of a function the walk steps over, by
    one where that call returns to, set as the call begins (at a function's first instruction
    gdb still finds its caller)."""

    def __init__(self, lesson, step_over):
        self.main_returned = False
        self.knows_main = False
        self.returns = {}  # the stepped-over calls under way: their return's breakpoints, by frame
        self.entries = []
        self.lesson = lesson
        self.watch_main()
        for name in step_over:
            symbol = gdb.lookup_global_symbol(name) or gdb.lookup_static_symbol(name)
            if symbol is not None and symbol.addr_class == gdb.SYMBOL_LOC_BLOCK:
                self.entries.append(CallBegins(int(symbol.value().address), self))

    def watch_main(self):
        """At main's first stop: a breakpoint where it returns to. (gdb shows no frame beyond main
        unless asked to.)"""
        gdb.execute("set backtrace past-main on", to_string=True)
        try:
            caller = gdb.selected_frame().older()
            if caller is not None:
                MainReturns(caller.pc(), self)
                self.knows_main = True
        except gdb.error:
            pass
        finally:
            gdb.execute("set backtrace past-main off", to_string=True)

    def begun(self, entry_sp, return_pc):
        self.returns[entry_sp] = CallReturns(return_pc, entry_sp)

    def way_back(self):
        """Whether the return of a call stepped over is watched."""
        return bool(self.returns)

    def forget(self):
        """The calls whose stack the program has left have returned: their breakpoints go."""
        for entry_sp in list(self.returns):
            if int(gdb.parse_and_eval("$sp")) > entry_sp:
                breakpoint = self.returns.pop(entry_sp)
                if breakpoint.is_valid():
                    breakpoint.delete()


class MainReturns(gdb.Breakpoint):
    """Where main returns to: once there, main has returned."""

    def __init__(self, pc, ends):
        super().__init__(f"*{pc:#x}", internal=True)
        self.silent = True
        self.ends = ends

    def stop(self):
        self.ends.main_returned = True
        return True


class CallBegins(gdb.Breakpoint):
    """The first instruction of a function the walk steps over: notes where the call returns to,
    and goes on."""

    def __init__(self, address, ends):
        super().__init__(f"*{address:#x}", internal=True)
        self.silent = True
        self.ends = ends

    def stop(self):
        frame = gdb.newest_frame()
        caller = frame.older()
        if caller is not None:
            self.ends.begun(int(frame.read_register("sp")), caller.pc())
        return False


class CallReturns(gdb.Breakpoint):
    """Where a call of a function stepped over returns to: the program stops there once the
    stack has come back above where it was when the call began (not at a deeper call's return
    to the same place)."""

    def __init__(self, pc, entry_sp):
        super().__init__(f"*{pc:#x}", internal=True, temporary=False)
        self.silent = True
        self.entry_sp = entry_sp

    def stop(self):
        return int(gdb.parse_and_eval("$sp")) > self.entry_sp


class Recorder:
    """The steps of a walk, recorded one by one. `progress()` gives the program's output and
    input so far, as (bytes written, bytes of the input read)."""

    def __init__(self, lesson, values, heap, globals_, progress, max_steps, stack_top):
        self.lesson = lesson
        self.ends = Ends(lesson, lesson.step_over)
        self.stack_top = stack_top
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
        self.notes = []       # the returns seen since the last step, as they came
        self.watched = {}     # the Returned breakpoints of the calls under way, by frame id
        self.names = {}       # each frame id's function
        self.void = {}        # whether each frame id's function returns nothing
        self.tops = {}        # each call's frame top, by its frame's id
        self.shown_at = {}    # (frame id, name) -> gdb's pointer to each local shown at the last step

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

    def enter(self, frame, frame_id=None):
        """A call of a lesson's function has begun: noted with its arguments, and (a call the walk
        steps into, `frame_id` its frame's) watched for its return."""
        self.entered.append({"function": short_name(frame), "arguments": arguments(self.values, frame)})
        if frame_id is None:
            return
        self.void[frame_id] = is_void(frame)
        try:
            self.watched[frame_id] = Returned(frame, frame_id, self.notes)
        except (ValueError, RuntimeError, gdb.error):
            pass  # the outermost frame (main), or one gdb cannot return from: seen gone all the same

    def calls(self, gone=()):
        """What began and what returned since the last step, for the step being recorded. `gone`
        are the ids of the frames that were there at the last step and are no more, innermost
        first: each has returned, with the value gdb noted as it returned, or, where gdb did not
        see it return (an optimising build may hide that from it), without one."""
        noted = {note["id"] for note in self.notes if note["id"] is not None}
        returned = [{"function": self.names[i],
                     "value": None if self.void.get(i) else "<unavailable>"}
                    for i in gone if i not in noted]
        returned += [{"function": note["function"], "value": note["value"]} for note in self.notes
                     if note["id"] is None or note["id"] in gone]
        found = {"entered": self.entered, "returned": returned}
        self.entered = []
        self.notes.clear()
        # A breakpoint that gdb has in the program slows every step (on a board, each is put in
        # and taken out at every step): those of the calls that have returned go.
        for frame_id in list(self.watched):
            breakpoint = self.watched[frame_id]
            if frame_id in gone or breakpoint.seen or not breakpoint.is_valid():
                del self.watched[frame_id]
                if breakpoint.is_valid():
                    breakpoint.delete()
        return found

    def record(self):
        frames = self.lesson.frames()
        if not frames:
            raise gdb.GdbError(f"the program stands at {function_name(gdb.selected_frame())}, whose "
                               f"source is not in {self.lesson.folder}: build the program from "
                               "its lesson's folder again")
        self.places = {place(frame) for frame in frames}
        self.callers = {place(frame) for frame in frames[1:]}
        before = [i for _, i in reversed(self.frame_ids)]  # innermost first
        ids = self.identify(frames)
        for frame, frame_id in reversed(list(zip(frames, ids))):
            self.names[frame_id] = short_name(frame)
            if frame_id not in before:
                self.enter(frame, frame_id)
        stack = []
        shown_at = {}
        for frame, frame_id in zip(frames, ids):
            # A frame's top stays where it is while its call lasts: the one gdb gave first is
            # kept. (Where an optimising build pushes a call's arguments inside a function,
            # gdb's reading of the frame moves with the stack pointer on some targets.)
            if frame_id not in self.tops:
                self.tops[frame_id] = record_map.frame_top(frame, self.stack_top)
            sal = frame.find_sal()
            places = {}
            variables = frame_variables(self.values, frame, sal.line, places)
            for record in variables:
                record["changed"] = self.changes(frame_id, record)
            shown_at.update({(frame_id, name): where for name, where in places.items()})
            stack.append({"function": short_name(frame), "id": frame_id,
                          "file": self.lesson.path(sal.symtab), "line": sal.line,
                          "stack pointer": hex(int(frame.read_register("sp"))),
                          "frame top": self.tops[frame_id], "variables": variables})
        found = []
        for symbol in self.globals:
            record = self.values.variable(symbol.name, symbol.value(), "static")
            record["changed"] = self.changes("global", record)
            found.append(record)
        left = self.left_scope(shown_at, ids)
        self.shown_at = shown_at
        end = self.heap.end()
        written, read = self.progress()
        self.steps.append({"file": stack[0]["file"], "line": stack[0]["line"], "stack": stack,
                           "globals": found, "output": written, "input read": read,
                           "stack pointer": stack[0]["stack pointer"],
                           "heap end": hex(end) if end is not None else None,
                           "left scope": left,
                           **self.calls([i for i in before if i not in ids])})

    def left_scope(self, shown_at, ids):
        """The locals shown at the last step whose block has ended since, in a call still under
        way (a loop's counter, once its last test has failed): each as it is now, read where it
        lay, so that the step can say what the line did to it before it left."""
        left = []
        for (frame_id, name), where in self.shown_at.items():
            if frame_id not in ids or (frame_id, name) in shown_at or where is None:
                continue
            try:
                record = self.values.variable(name, where.dereference(), "stack")
            except gdb.error:
                continue  # its memory cannot be read any more: nothing to say of it
            record["argument"] = False
            record["changed"] = self.changes(frame_id, record)
            left.append({"frame": frame_id, "variable": record})
        return left

    def settle(self):
        """After a step: out of any code that is not the lesson's, or not to be stepped into, and
        on to the start of a line. False when main has returned."""
        returned_to = None
        for _ in range(10000):
            if not alive() or self.ends.main_returned:
                return False
            frame = gdb.selected_frame()
            if not self.lesson.stepped_into(frame):
                seen_out = any(self.lesson.stepped_into(f) for f in outer(frame))
                if not seen_out and not self.ends.knows_main:
                    return False  # main has returned: only the C library's exit is left
                stepped_over = short_name(frame) if self.lesson.owns(frame) else None
                void = is_void(frame)
                value = None if void else "<unavailable>"
                if stepped_over:
                    self.enter(frame)  # a lesson's function stepped over: its call still shows
                if stepped_over and not seen_out and self.ends.way_back():
                    # gdb cannot see who called it (an optimising build for the ATmega328P hides
                    # that from it), so it cannot finish it: on to where the call returns, noted
                    # when it began, and without its value.
                    gdb.execute("continue", to_string=True)
                else:
                    try:
                        value = finish(void)
                    except gdb.error:
                        return False  # the outermost frame: main has returned into it
                self.ends.forget()
                if stepped_over:
                    self.notes.append({"id": None, "function": stepped_over, "value": value})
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

    def gone_at_end(self):
        """The calls on the stack at the last step, but main, innermost first: all have returned
        by the program's end (main's own return is noted with the exit status)."""
        return [i for _, i in reversed(self.frame_ids)][:-1]

    def steady(self):
        """At a stop where gdb cannot find the way from the innermost frame out to main, as where
        an optimising build for the ATmega328P has pushed a call's arguments and not yet taken
        them back (gdb reads a frame there as if the stack pointer had not moved): on by an
        instruction at a time within the same line (without entering a call) until it can, for
        a few instructions at most."""
        for _ in range(8):
            frames = self.lesson.frames()
            if not frames or short_name(frames[-1]) == "main":
                return
            frame = gdb.selected_frame()
            line = (function_name(frame), frame.find_sal().line)
            gdb.execute("nexti", to_string=True)
            if not alive():
                return
            frame = gdb.selected_frame()
            if (function_name(frame), frame.find_sal().line) != line:
                return  # the line has ended: as it is, then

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
            self.steady()
            if not alive():
                return None
            self.record()
