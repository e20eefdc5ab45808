# The recorder of a memory walk: gdb runs the lesson's program and this script (gdb's Python API)
# steps through it line by line, writing down at every stop what a student would look at.
#   COURSE_WALK_PROGRAM=<program> COURSE_WALK_LESSON=<lesson folder> COURSE_WALK_TRACE=<trace.json>
#   COURSE_WALK_WORK=<folder for the program's output> COURSE_WALK_TARGET=<target's name>
#   [COURSE_WALK_CONNECT=<gdb's command that reaches the board>] [COURSE_WALK_UNBUFFER=<gdb command>]
#   [COURSE_WALK_MEMORIES=<name> <address> <size>|...]
#       gdb -nx -batch [-x targets/shared/host/gdb-connect.py] -x record.py <program>
#
# It steps from main into the functions whose source lies in the lesson's folder and over
# everything else: where a step lands in other code (the C library, the course's own support),
# it finishes that function and steps on. At each stop it records the source line, the call
# stack, every variable in scope in the lesson's frames and the lesson's own globals (name, type,
# size, address, value, and the bytes as they lie in memory), and how much the program has
# written so far. For the map of the address space it records, once, the image's sections, the
# shared libraries, the target's memories (a board's, COURSE_WALK_MEMORIES) and the stack's top,
# and at each step the stack pointer, where each frame ends and, with glibc, the heap's end. The lesson's memory-walk.py may add the input to type, functions to step over,
# the globals to show and a limit on the steps (walk.py says how).
#
# The program's output goes to a file, read at every step; the recorder makes standard output
# unbuffered when main starts (COURSE_WALK_UNBUFFER, default setvbuf()), so that each write is in
# the file at the step that made it. Its input comes from a file too. On a board
# (COURSE_WALK_CONNECT: the target's "target remote | <stub command>") the board's console is
# the emulator's own standard streams: targets/shared/host/gdb-stub starts it with them on those files
# (COURSE_GDB_STUB_OUTPUT, COURSE_GDB_STUB_INPUT), its gdb stub on a socket of its own, and gdb
# connects through it (targets/shared/host/gdb-connect.py).
import json
import os
import re
import shlex
import sys

import gdb  # pylint: disable=import-error

# No compiled copies of walk.py or the lesson's memory-walk.py in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import walk  # noqa: E402  pylint: disable=wrong-import-position

for setting in ("pagination off", "confirm off", "debuginfod enabled off", "print pretty off",
                "print elements 200", "print null-stop on"):
    try:
        gdb.execute(f"set {setting}")
    except gdb.error:
        pass  # an older gdb without debuginfod

PROGRAM = os.environ["COURSE_WALK_PROGRAM"]
LESSON = os.path.realpath(os.environ["COURSE_WALK_LESSON"])
TRACE = os.environ["COURSE_WALK_TRACE"]
WORK = os.environ["COURSE_WALK_WORK"]
TARGET = os.environ.get("COURSE_WALK_TARGET", "this PC")
CONNECT = os.environ.get("COURSE_WALK_CONNECT", "")
UNBUFFER = os.environ.get("COURSE_WALK_UNBUFFER") or "print (int)setvbuf(*(void**)&stdout, (char*)0, 2, 0)"
DESCRIPTION = walk.load_description(os.path.join(LESSON, walk.DESCRIPTION_FILE))
STEP_OVER = set(getattr(DESCRIPTION, "STEP_OVER", []))
IN_HEX = set(getattr(DESCRIPTION, "IN_HEX", []))
MAX_STEPS = getattr(DESCRIPTION, "MAX_STEPS", 2000)
MEMORIES = os.environ.get("COURSE_WALK_MEMORIES", "")

T = gdb  # the type codes, gdb.TYPE_CODE_*
# A char array longer than this is text (a name, a message); a shorter one is a row of small
# numbers, each char drawn as its own value (pointer-step's charArr).
TEXT_FROM = 24


def fail(message):
    raise gdb.GdbError(f"{PROGRAM}: {message}")


# ---- Where the program is ----

def lesson_path(symtab):
    """The path of a source file inside the lesson's folder, or None for any other file."""
    if symtab is None:
        return None
    path = os.path.realpath(symtab.fullname())
    if os.path.commonpath([path, LESSON]) != LESSON:
        return None
    return os.path.relpath(path, LESSON)


def function_name(frame):
    function = frame.function()
    return function.print_name if function is not None else (frame.name() or "??")


def short_name(frame):
    """The function's name without its parameter list: calc::sum, not calc::sum(int, int)."""
    return function_name(frame).split("(")[0]


def alive():
    inferior = gdb.selected_inferior()
    return inferior.pid != 0 and gdb.selected_thread() is not None


def lesson_frames():
    """The frames of the lesson's own functions, innermost first."""
    frames = []
    frame = gdb.selected_frame()
    while frame is not None:
        if lesson_path(frame.find_sal().symtab) is not None:
            frames.append(frame)
        frame = frame.older()
    return frames


# ---- Values and their layout in memory ----

LAYOUTS = {}


def is_plain_char(type_):
    """char itself: its arrays are text. (uint8_t and int8_t are numbers.)"""
    return type_.strip_typedefs().unqualified().name == "char"


def layout_of(type_, offset=0, path=""):
    """What lies where in a value of this type: a tree of arrays, records and leaves, each with its
    offset and size in bytes. A leaf is one scalar (an integer, a pointer); text (a char array) is
    one leaf too. Record fields that leave bytes between them or at the end leave padding."""
    real = type_.strip_typedefs()
    node = {"offset": offset, "size": real.sizeof, "path": path}
    if real.code == T.TYPE_CODE_ARRAY:
        element = real.target()
        count = real.sizeof // element.sizeof if element.sizeof else 0
        if is_plain_char(element) and real.sizeof > TEXT_FROM:
            # Too long to draw char by char: text, drawn with a break.
            node.update(kind="text")
            return node
        node.update(kind="array", count=count, elements=[
            layout_of(element, offset + i * element.sizeof, f"{path}[{i}]") for i in range(count)])
        return node
    if real.code in (T.TYPE_CODE_STRUCT, T.TYPE_CODE_UNION):
        fields = []
        for field in real.fields():
            if not hasattr(field, "bitpos") or field.is_base_class:
                continue  # a static member lies elsewhere
            fields.append({"name": field.name, "type": str(field.type),
                           "node": layout_of(field.type, offset + field.bitpos // 8,
                                             f"{path}.{field.name}" if path else field.name)})
        node.update(kind="record", fields=fields)
        return node
    if real.code == T.TYPE_CODE_PTR:
        kind = "function pointer" if real.target().strip_typedefs().code == T.TYPE_CODE_FUNC \
            else "pointer"
    elif real.code == T.TYPE_CODE_ENUM:
        kind = "enum"
    elif real.code == T.TYPE_CODE_BOOL:
        kind = "bool"
    elif real.code == T.TYPE_CODE_FLT:
        kind = "float"
    else:
        kind = "integer"
    node.update(kind=kind, type=str(type_))
    return node


def layout_key(type_):
    key = str(type_)
    if key not in LAYOUTS:
        LAYOUTS[key] = layout_of(type_)
    return key


def part(value, path):
    """The part of a value that a leaf's path names ("[3].name", ".cb")."""
    rest = path
    while rest:
        if rest.startswith("["):
            index, rest = rest[1:].split("]", 1)
            value = value[int(index)]
        else:
            rest = rest.lstrip(".")
            name = rest
            for stop in ".[":
                name = name.split(stop)[0]
            value = value[name]
            rest = rest[len(name):]
    return value


def function_at(address):
    """The name, start and size of the function that holds an address, or None."""
    try:
        block = gdb.block_for_pc(address)
    except (RuntimeError, gdb.error):
        return None
    while block is not None and block.function is None:
        block = block.superblock
    if block is None:
        return None
    return {"name": block.function.print_name.split("(")[0], "address": hex(block.start),
            "size": block.end - block.start}


FUNCTIONS = {}


def text_of(data):
    """A char array as C reads it: up to its first zero byte."""
    text = data.split(b"\0")[0].decode("latin-1")
    return "".join(c if " " <= c <= "~" else f"\\x{ord(c):02x}" for c in text)


def leaf_text(value, node, data, in_hex=False):
    """A leaf's value as the page shows it: numbers in decimal (or hex, where the description
    asks for it), pointers in hex, a function pointer by the name of its function, text as
    text."""
    kind = node["kind"]
    if kind == "text":
        return text_of(data[node["offset"]:node["offset"] + node["size"]])
    if kind in ("pointer", "function pointer"):
        address = int(value.cast(gdb.lookup_type("unsigned long long"))) if value.type.sizeof == 8 \
            else int(value) & ((1 << (8 * node["size"])) - 1)
        if kind == "function pointer":
            function = function_at(address) if address else None
            if function is not None:
                FUNCTIONS[function["address"]] = function
                return function["name"]
        return hex(address)
    if kind in ("enum", "bool", "float"):
        return str(value)
    if in_hex:
        return f"0x{int(value) & ((1 << (8 * node['size'])) - 1):0{2 * node['size']}x}"
    return str(int(value))


def pointer_target(value, node):
    """Where a pointer points: its address, and for a function pointer the function's start."""
    address = int(value) & ((1 << (8 * node["size"])) - 1)
    if node["kind"] == "function pointer":
        function = function_at(address) if address else None
        return {"address": hex(address), "function": function["address"] if function else None}
    return {"address": hex(address)}


BYTE_ORDER = "little" if "little endian" in gdb.execute("show endian", to_string=True) else "big"


def variable(name, value, where):
    """One variable as the page draws it; `where` says if it lies in memory or a register."""
    type_ = value.type
    record = {"name": name, "type": str(type_), "size": type_.sizeof, "layout": layout_key(type_)}
    if value.is_optimized_out:
        record.update(address=None, where="optimized out", bytes="", value="<optimized out>",
                      leaves={}, pointers={})
        return record
    address = value.address
    if address is not None:
        start = int(address)
        data = bytes(gdb.selected_inferior().read_memory(start, type_.sizeof))
        record.update(address=hex(start), where=where)
    else:
        # Held in a register: its bytes as the target would store them in memory.
        number = int(value.cast(gdb.lookup_type("unsigned long long"))) if type_.sizeof <= 8 else 0
        data = (number & ((1 << (8 * type_.sizeof)) - 1)).to_bytes(type_.sizeof, BYTE_ORDER)
        record.update(address=None, where="register")
    record["bytes"] = data.hex()
    record["value"] = value.format_string(pretty_structs=False, max_elements=200)
    record["leaves"] = {}
    record["pointers"] = {}
    for node in walk.leaves(LAYOUTS[record["layout"]]):
        item = part(value, node["path"])
        record["leaves"][node["path"]] = leaf_text(item, node, data, name in IN_HEX)
        if node["kind"] in ("pointer", "function pointer"):
            record["pointers"][node["path"]] = pointer_target(item, node)
    return record


def frame_variables(frame, line):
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
            record = variable(symbol.name, symbol.value(frame), "stack")
            record["argument"] = symbol.is_argument
            found.append(record)
    return found


def lesson_globals():
    """The variables that the lesson's main.cpp defines outside a function (student,
    operations), or those that the description names. (Only the lesson's own symbol table is
    read: on a board, the C library's tables hold functions that the linker dropped, at made-up
    addresses that overlap main's, and once read they would hide main from gdb.)"""
    wanted = getattr(DESCRIPTION, "GLOBALS", None)
    symbols = []
    if wanted is None:
        main_symbol = gdb.lookup_global_symbol("main")
        if main_symbol is None:
            fail("this build has no debug information for main")
        symtab = main_symbol.symtab
        for block in (symtab.global_block(), symtab.static_block()):
            for symbol in block:
                if symbol.is_variable and lesson_path(symbol.symtab) is not None \
                        and symbol.name not in [s.name for s in symbols]:
                    symbols.append(symbol)
        symbols.sort(key=lambda symbol: symbol.line)
        return symbols
    for name in wanted:
        symbol = gdb.lookup_global_symbol(name) or gdb.lookup_static_symbol(name)
        if symbol is None or not symbol.is_variable or lesson_path(symbol.symtab) is None:
            fail(f"{walk.DESCRIPTION_FILE} names a global that the lesson does not define: {name}")
        symbols.append(symbol)
    return symbols


# ---- Where things lie: the map of the address space ----
# Everything here comes from gdb itself (its sections, symbols, registers and frames), never
# from /proc: a board, or a program under qemu's user mode, has no /proc of its own to read.

def number(expression):
    """The value of an expression as a number, or None where the program has no such thing."""
    try:
        return int(gdb.parse_and_eval(expression))
    except (gdb.error, RuntimeError, OverflowError):
        return None


def symbol_address(name):
    """The address of a linker's or the C library's symbol (__stack, environ), or None."""
    return number(f"(unsigned long long) &{name}")


def sections():
    """The loaded sections of the program and of each shared library, as `info files` lists them
    (the sections that take room in the address space: code, constants, data, bss)."""
    found = []
    text = gdb.execute("info files", to_string=True)
    # On a board gdb lists the sections twice (for the remote target and for the exec file).
    seen = set()
    for line in text.splitlines():
        match = re.match(r"\s*0x([0-9a-f]+) - 0x([0-9a-f]+) is (\S+)(?: in (.*))?$", line)
        if not match:
            continue
        start, end = int(match.group(1), 16), int(match.group(2), 16)
        name, owner = match.group(3), match.group(4)
        # .tbss is the pattern of each thread's zeroed thread-local variables: it is laid out in
        # every thread's own block, and takes no room of its own where the linker puts it (it
        # overlaps the sections after it).
        if end <= start or name == ".tbss" or (start, end, name, owner) in seen:
            continue
        seen.add((start, end, name, owner))
        found.append({"name": name, "address": start, "size": end - start, "owner": owner})
    return found


def libraries(found):
    """Each shared library as one block, from its first section to the end of its last."""
    blocks = {}
    for section in found:
        if section["owner"] is None:
            continue
        owner = section["owner"]
        name = "vdso" if owner.startswith("system-supplied DSO") else os.path.basename(owner)
        block = blocks.setdefault(name, [section["address"], section["address"] + section["size"]])
        block[0] = min(block[0], section["address"])
        block[1] = max(block[1], section["address"] + section["size"])
    return [{"name": name, "address": hex(a), "size": b - a} for name, (a, b) in sorted(
        blocks.items(), key=lambda item: item[1][0])]


def page_up(address, page=4096):
    return (address + page - 1) // page * page


def text_end(address):
    """The address just past a C string's zero byte. (Read a page's rest at a time: the string
    may end right below the last byte there is to read.)"""
    memory = gdb.selected_inferior()
    at = address
    while at < address + 65536:
        chunk = page_up(at + 1) - at
        data = bytes(memory.read_memory(at, chunk))
        if b"\0" in data:
            return at + data.index(b"\0") + 1
        at += chunk
    fail(f"the text at {address:#x} does not end")


def stack_top():
    """The highest address of the stack, and how it is known. A board's linker script names it
    (the stack starts at the top of RAM and grows down). A program of an operating
    system gets its stack with the strings of its environment at the very top: the page that
    holds the last of them ends the stack."""
    # (picolibc's linker script says __stack; the scripts of many vendors _estack or __StackTop.)
    for name in ("__stack", "_estack", "__StackTop"):
        top = symbol_address(name)
        if top is not None:
            return {"address": hex(top), "how": f"the linker's {name}", "symbol": name}
    environ = number("(unsigned long long) *(char ***) &environ")
    if environ:
        size = int(gdb.parse_and_eval("sizeof(void*)"))
        pointer = gdb.lookup_type("unsigned long long") if size == 8 else gdb.lookup_type("unsigned int")
        highest = 0
        for i in range(4096):
            string = int(gdb.Value(environ + i * size).cast(pointer.pointer()).dereference())
            if string == 0:
                break
            highest = max(highest, text_end(string))
        try:
            for line in gdb.execute("info auxv", to_string=True).splitlines():
                if "AT_EXECFN" in line:
                    highest = max(highest, text_end(int(line.split()[-2], 16)))
        except gdb.error:
            pass  # a stub that cannot give the auxiliary vector: the environment's end will do
        if highest:
            return {"address": hex(page_up(highest)),
                    "how": "the end of the page that holds the environment's strings"}
    fail("cannot tell where the stack ends: no __stack, _estack or __StackTop symbol and no environ")


def memories():
    """The target's memories as its settings name them (COURSE_MEMORIES): a board's flash and
    RAM. A program of an operating system has none of its own to show."""
    found = []
    for entry in filter(None, MEMORIES.split("|")):
        name, start, size = entry.split()
        found.append({"name": name, "address": hex(int(start, 0)), "size": int(size, 0)})
    return found


CURBRK = None  # where the C library keeps the program break: found once, read at each step


def find_curbrk(found):
    """The address of glibc's __curbrk, the program break: the C library's own copy (the
    dynamic loader keeps another, for its allocations before the C library is there). None for
    another C library (a board's)."""
    for objfile in gdb.objfiles():
        name = objfile.owner.filename if objfile.owner is not None else objfile.filename
        if "libc.so" not in os.path.basename(name or "") and name != gdb.current_progspace().filename:
            continue
        try:
            symbol = objfile.lookup_global_symbol("__curbrk")
        except (AttributeError, gdb.error):
            symbol = None
        if symbol is not None and symbol.is_variable:
            return int(symbol.value().address)
    # Without the C library's debug information: the symbol gdb finds, if it is the C
    # library's or the program's (a static program's), not the loader's.
    where = symbol_address("__curbrk")
    if where is None:
        return None
    for section in found:
        owner = os.path.basename(section["owner"] or "")
        if section["address"] <= where < section["address"] + section["size"] \
                and (section["owner"] is None or "libc.so" in owner):
            return where
    return None


def heap_start(found):
    """Where glibc's heap begins: at the page after the image's end (gdb turns the randomisation
    of that place off). Other C libraries (a board's) have no heap here."""
    global CURBRK  # pylint: disable=global-statement
    CURBRK = find_curbrk(found)
    end = symbol_address("_end")
    return page_up(end) if CURBRK is not None and end is not None else None


def heap_end():
    """Where glibc's heap ends now: the program break."""
    if CURBRK is None:
        return None
    pointer = gdb.lookup_type("unsigned long long") if int(gdb.parse_and_eval("sizeof(void*)")) == 8 \
        else gdb.lookup_type("unsigned int")
    return int(gdb.Value(CURBRK).cast(pointer.pointer()).dereference())


def frame_top(frame):
    """The address just above a frame: the stack pointer of its caller before the call (gdb's
    "frame at"), so that the frame is [its stack pointer, this)."""
    selected = gdb.selected_frame()
    try:
        frame.select()
        text = gdb.execute("info frame", to_string=True)
    finally:
        selected.select()
    match = re.search(r"frame at (0x[0-9a-f]+)", text)
    return hex(int(match.group(1), 16)) if match else None


def address_map():
    """The layout of the address space, once per walk."""
    found = sections()
    start = heap_start(found)
    return {"sections": [dict(s, address=hex(s["address"])) for s in found if s["owner"] is None],
            "libraries": libraries(found), "memories": memories(), "stack top": stack_top(),
            "heap start": hex(start) if start is not None else None}


# ---- The program's output ----

class FileOutput:
    """Output that goes to a file of this machine: read at each step."""

    def __init__(self):
        self.path = os.path.join(WORK, f"{PROGRAM}.output")

    def text(self):
        try:
            with open(self.path, "rb") as file:
                return file.read().decode("latin-1")
        except FileNotFoundError:
            return ""


OUTPUT = FileOutput()


def make_unbuffered():
    """Standard output unbuffered from main on, so that every write reaches the file at the step
    that made it. (The C library's own stdout has no debug type here: setvbuf() is given it as
    the pointer it is.)"""
    try:
        gdb.execute(UNBUFFER, to_string=True)
    except gdb.error as error:
        fail(f"could not make standard output unbuffered ({error})")


# ---- Starting and stepping ----

def start():
    input_name = getattr(DESCRIPTION, "INPUT", None)
    stdin = os.path.join(LESSON, input_name) if input_name else "/dev/null"
    redirections = f"> {shlex.quote(OUTPUT.path)} 2>&1 < {shlex.quote(stdin)}"
    if CONNECT:
        # The stub's program reads the input and writes to the output file (gdb-stub, which gdb
        # starts with this environment).
        os.environ["COURSE_GDB_STUB_OUTPUT"] = OUTPUT.path
        os.environ["COURSE_GDB_STUB_INPUT"] = stdin
        program = shlex.quote(gdb.current_progspace().filename)
        # course-connect (targets/shared/host/gdb-connect.py) ends the session with the reason if it
        # fails.
        gdb.execute(f"course-connect {CONNECT} {program}")
    gdb.Breakpoint("main", internal=True, temporary=True)
    try:
        if CONNECT:
            gdb.execute("continue", to_string=True)
        else:
            gdb.execute(f"run {redirections}", to_string=True)
    except gdb.error as error:
        fail(f"the program did not reach main: {error}")
    if not alive():
        fail("the program ended before main")
    make_unbuffered()


class Recorder:
    def __init__(self):
        self.steps = []
        self.frame_ids = []  # (function, id) of the last step's frames, outermost first
        self.next_id = 1
        self.previous = {}   # (frame id or "global", name) -> bytes of the last step
        self.globals = lesson_globals()
        self.places = set()   # where each frame stood at the last step
        self.callers = set()  # where the frames that had made a call stood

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

    def record(self):
        frames = lesson_frames()
        self.places = {self.place(frame) for frame in frames}
        self.callers = {self.place(frame) for frame in frames[1:]}
        ids = self.identify(frames)
        stack = []
        for frame, frame_id in zip(frames, ids):
            sal = frame.find_sal()
            variables = frame_variables(frame, sal.line)
            for record in variables:
                record["changed"] = self.changes(frame_id, record)
            stack.append({"function": short_name(frame), "id": frame_id,
                          "file": lesson_path(sal.symtab), "line": sal.line,
                          "stack pointer": hex(int(frame.read_register("sp"))),
                          "frame top": frame_top(frame), "variables": variables})
        found = []
        for symbol in self.globals:
            record = variable(symbol.name, symbol.value(), "static")
            record["changed"] = self.changes("global", record)
            found.append(record)
        end = heap_end()
        self.steps.append({"file": stack[0]["file"], "line": stack[0]["line"], "stack": stack,
                           "globals": found, "output": len(OUTPUT.text()),
                           "stack pointer": stack[0]["stack pointer"],
                           "heap end": hex(end) if end is not None else None})

    def settle(self):
        """After a step: out of any code that is not the lesson's, or not to be stepped into, and
        on to the start of a line. False when main has returned."""
        returned_to = None
        for _ in range(10000):
            if not alive():
                return False
            frame = gdb.selected_frame()
            if lesson_path(frame.find_sal().symtab) is None or short_name(frame) in STEP_OVER:
                if not any(lesson_path(f.find_sal().symtab) is not None
                           and short_name(f) not in STEP_OVER for f in self.outer(frame)):
                    return False  # main has returned: only the C library's exit is left
                gdb.execute("finish", to_string=True)
                if alive():
                    # Back at the line that made the call (in its middle, or at a line table
                    # entry of its own for the rest of it): that line has had its stop.
                    back = self.place(gdb.selected_frame())
                    returned_to = back if back in self.places else None
                continue
            sal = frame.find_sal()
            here = self.place(frame)
            if frame.pc() != sal.pc or here == returned_to or here in self.callers:
                # Back from a call at the line that made it, in its middle or at a line table
                # entry of its own for the rest of the line: that line has had its stop, so on
                # to the next, as if the call had been stepped over (the same with or without
                # line information for the C library).
                gdb.execute("step", to_string=True)
                continue
            return True
        fail("could not find the way back to the lesson's code")

    @staticmethod
    def place(frame):
        """Which call of which function stands at which line."""
        return (function_name(frame), int(frame.read_register("sp")), frame.find_sal().line)

    @staticmethod
    def outer(frame):
        frame = frame.older()
        while frame is not None:
            yield frame
            frame = frame.older()

    def walk(self):
        self.record()
        ended = "main returned"
        while True:
            if len(self.steps) >= MAX_STEPS:
                ended = f"the walk stopped after {MAX_STEPS} steps"
                break
            try:
                gdb.execute("step", to_string=True)
            except gdb.error:
                break
            if not self.settle():
                break
            self.record()
        return ended


def finish_program():
    """Lets the program end and returns its exit status, or None."""
    try:
        while alive():
            gdb.execute("continue", to_string=True)
    except gdb.error:
        pass
    try:
        return int(gdb.parse_and_eval("$_exitcode"))
    except (gdb.error, TypeError):
        return None


def main():
    os.makedirs(WORK, exist_ok=True)
    start()
    layout = address_map()
    recorder = Recorder()
    ended = recorder.walk()
    status = None
    if ended == "main returned":
        status = finish_program()
    else:
        try:
            gdb.execute("kill", to_string=True)
        except gdb.error:
            pass
    output = OUTPUT.text()
    # The last step: the program has ended, everything it wrote is there.
    recorder.steps.append({"file": None, "line": None, "stack": [], "globals": [],
                           "output": len(output), "ended": ended, "exit status": status})
    sources = {}
    for step in recorder.steps:
        for frame in step["stack"]:
            if frame["file"] not in sources:
                with open(os.path.join(LESSON, frame["file"]), encoding="utf-8") as file:
                    sources[frame["file"]] = file.read()
    trace = {
        "program": PROGRAM,
        "recorder": walk.recorder_version(),
        "target": {"name": TARGET, "pointer size": int(gdb.parse_and_eval("sizeof(void*)")),
                   "int size": int(gdb.parse_and_eval("sizeof(int)")), "byte order": BYTE_ORDER},
        "output note": "Standard output was made unbuffered when main started, so that each "
                       "write shows at the step that made it.",
        "input": getattr(DESCRIPTION, "INPUT", None),
        "sources": sources,
        "layouts": LAYOUTS,
        "functions": FUNCTIONS,
        "address map": layout,
        "output": output,
        "steps": recorder.steps,
    }
    with open(TRACE, "w", encoding="utf-8") as file:
        json.dump(trace, file, indent=None, separators=(",", ":"))
        file.write("\n")


main()
