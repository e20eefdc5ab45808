"""The memory walks' recorder (record.py), its part on the map of the address space: the
image's sections, the shared libraries, the target's memories, the stack's top and, with glibc,
the heap. Runs inside gdb, in its Python.

Everything here comes from gdb itself (its sections, symbols, registers and frames), never from
/proc: a board, or a program under qemu's user mode, has no /proc of its own to read."""
import os
import re

import gdb  # pylint: disable=import-error


def number(expression):
    """The value of an expression as a number, or None where the program has no such thing."""
    try:
        return int(gdb.parse_and_eval(expression))
    except (gdb.error, RuntimeError, OverflowError):
        return None


def symbol_address(name):
    """The address of a linker's or the C library's symbol (__stack, environ) as gdb shows
    addresses, or None. (The address itself, not cast to a number in gdb's own expression: on a
    target whose data has an address space of its own, only gdb's pointer says which space.)"""
    return number(f"&{name}")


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
    raise gdb.GdbError(f"the text at {address:#x} does not end")


def auxv_execfn():
    """Where the kernel put the program's file name (AT_EXECFN), or None. gdb's line ends in the
    address and the name in quotes, which may hold blanks of its own: the address is the first
    hexadecimal number on it."""
    try:
        text = gdb.execute("info auxv", to_string=True)
    except gdb.error:
        return None  # a stub that cannot give the auxiliary vector
    for line in text.splitlines():
        if "AT_EXECFN" in line:
            match = re.search(r"\b0x([0-9a-fA-F]+)\b", line)
            if match:
                return int(match.group(1), 16)
    return None


def stack_top(memories_found):
    """The address just above the stack, and how it is known. A board's linker script names it
    (the stack starts at the top of RAM and grows down). A program of an operating system gets
    its stack with the strings of its environment at the very top: the page that holds the last
    of them ends the stack."""
    # (picolibc's linker script and avr-libc say __stack; the scripts of many vendors _estack or
    # __StackTop.)
    for name in ("__stack", "_estack", "__StackTop"):
        top = symbol_address(name)
        if top is None:
            continue
        # Where the symbol is a memory's last byte, the stack's first byte is that byte (a stack
        # that stores, then moves down, as the ATmega328P's does): it ends a byte above.
        if any(int(m["address"], 16) + m["size"] == top + 1 for m in memories_found):
            return {"address": hex(top + 1), "how": f"the top of RAM, the linker's {name} its last byte",
                    "symbol": name}
        return {"address": hex(top), "how": f"the linker's {name}", "symbol": name}
    base = thread_stack_base()
    if base:
        return {"address": hex(base), "how": "the stack's base in the thread's information block "
                "(Windows' TEB), the top of the stack Windows gave the thread"}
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
        execfn = auxv_execfn()
        if execfn:
            highest = max(highest, text_end(execfn))
        if highest:
            return {"address": hex(page_up(highest)),
                    "how": "the end of the page that holds the environment's strings"}
    raise gdb.GdbError("cannot tell where the stack ends: no __stack, _estack or __StackTop "
                       "symbol and no environ (is this a program of the course's build?)")


def thread_stack_base():
    """A Windows thread's stack, from the thread's information block (TEB), whose address
    gdbserver.exe gives on request (qGetTIBAddr): its second pointer, StackBase, is the address
    just above the stack. None from a stub that cannot tell (a board's, Linux's) or without one."""
    thread = gdb.selected_thread()
    if thread is None or not thread.ptid[1]:
        return None
    try:
        said = gdb.execute(f"maint packet qGetTIBAddr:{thread.ptid[1]:x}", to_string=True)
    except gdb.error:
        return None  # not a remote target: a program that gdb runs itself
    match = re.search(r'received: "([0-9a-fA-F]+)"', said)
    if not match:
        return None
    return number(f"(unsigned long long) ((void **) {int(match.group(1), 16):#x})[1]")


def memories(setting):
    """The target's memories as its settings name them (COURSE_MEMORIES, "|" between them, each
    "<name> <first address> <size>", the name maybe of several words): a board's flash and RAM,
    and the registers where they lie in its address space. A program of an operating system has
    none of its own to show."""
    found = []
    for entry in filter(None, setting.split("|")):
        words = entry.split()
        if len(words) < 3:
            raise gdb.GdbError(f"COURSE_MEMORIES: '{entry}' is not '<name> <first address> <size>'")
        try:
            start, size = int(words[-2], 0), int(words[-1], 0)
        except ValueError:
            raise gdb.GdbError(f"COURSE_MEMORIES: '{entry}' is not '<name> <first address> <size>'") \
                from None
        found.append({"name": " ".join(words[:-2]), "address": hex(start), "size": size})
    return found


class Heap:
    """glibc's heap: where it starts (the page after the image's end: gdb turns the randomisation
    of that place off) and, at each step, where it ends (the program break). Other C libraries
    (a board's) have no heap here."""

    def __init__(self, found):
        self.curbrk = self.find_curbrk(found)
        end = symbol_address("_end")
        self.start = page_up(end) if self.curbrk is not None and end is not None else None

    @staticmethod
    def find_curbrk(found):
        """The address of glibc's __curbrk, the program break: the C library's own copy (the
        dynamic loader keeps another, for its allocations before the C library is there)."""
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

    def end(self):
        """Where the heap ends now, or None."""
        if self.curbrk is None:
            return None
        pointer = gdb.lookup_type("unsigned long long") if int(gdb.parse_and_eval("sizeof(void*)")) == 8 \
            else gdb.lookup_type("unsigned int")
        return int(gdb.Value(self.curbrk).cast(pointer.pointer()).dereference())


def frame_top(frame, stack_top):
    """The address just above a frame: its caller's stack pointer before the call (gdb's "frame
    at"), so that the frame is [its stack pointer, this). For the outermost frame gdb knows
    (main), whose caller gdb does not show, it asks gdb of the frame itself; where gdb cannot
    read that (on the ATmega328P it reads past the end of RAM for main's caller), the frame
    reaches up to the stack's top."""
    older = frame.older()
    if older is not None:
        try:
            return hex(int(older.read_register("sp")))
        except (gdb.error, ValueError):
            pass
    selected = gdb.selected_frame()
    try:
        frame.select()
        text = gdb.execute("info frame", to_string=True)
    except gdb.error:  # gdb.MemoryError among them
        return stack_top
    finally:
        selected.select()
    match = re.search(r"frame at (0x[0-9a-f]+)", text)
    return hex(int(match.group(1), 16)) if match else stack_top


def cache_memory(layout):
    """Through a gdb stub every read of memory is an exchange with the emulator: gdb keeps what it
    has read where the program's variables lie (the image's sections, and the stack below its top)
    until the program runs again. Memory elsewhere, a board's registers among it, is read afresh
    each time it is asked for (a read of an I/O register may change it)."""
    spans = sorted((int(s["address"], 16), int(s["address"], 16) + s["size"]) for s in layout["sections"])
    top = int(layout["stack top"]["address"], 16)
    below = max([end for start, end in spans if end <= top] + [max(top - 65536, 0)])
    spans.append((below, top))
    gdb.execute("set mem inaccessible-by-default off", to_string=True)
    for start, end in spans:
        if end > start:
            try:
                gdb.execute(f"mem {start:#x} {end:#x} rw cache", to_string=True)
            except gdb.error:
                pass  # a stretch gdb will not take as a region (it overlaps one): read afresh


def address_map(memories_setting):
    """The layout of the address space, once per walk, and glibc's heap, read again at each step."""
    found = sections()
    heap = Heap(found)
    boards = memories(memories_setting)
    layout = {"sections": [dict(s, address=hex(s["address"])) for s in found if s["owner"] is None],
              "libraries": libraries(found), "memories": boards, "stack top": stack_top(boards),
              "heap start": hex(heap.start) if heap.start is not None else None}
    return layout, heap
