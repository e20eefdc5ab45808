# The facts of one lesson's picture, read from the running program by gdb (gdb's Python API):
#   COURSE_PICTURE=<picture> COURSE_PICTURE_FACTS=<file> gdb -nx -batch
#       [-ex "<connect to the board>"] -x collect.py <program>
# <picture> is the program's name (var-address, pass-by-ref, pointer-step, array-copy,
# student-table, uart-bytes, sensor-alarms) or memory-map (on a board, of student-table); the
# facts go to <file> as JSON.
# Every number in them was read from the program as this build made it: addresses, sizes, field
# offsets, values before and after. A key that holds an address says so in its name ("address"),
# so that a comparison can leave the addresses aside.
import json
import os

import gdb  # pylint: disable=import-error

gdb.execute("set pagination off")
gdb.execute("set confirm off")


def source_line(function, text):
    """The line of the first statement that contains `text`, in the unit of `function`."""
    symbol = gdb.lookup_global_symbol(function) or gdb.lookup_symbol(function)[0]
    if symbol is None:
        raise gdb.GdbError(f"{picture}: this build has no debug information for {function}")
    path = symbol.symtab.fullname()
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, start=1):
            if text in line:
                return f"{path}:{number}"
    raise gdb.GdbError(f"{picture}: no line with {text!r} in {path}")


def stop_at(location):
    """Runs (on this machine) or goes on (on a board) until `location`; False if it ended first."""
    gdb.Breakpoint(location, internal=True, temporary=True)
    try:
        if gdb.selected_inferior().pid == 0:
            gdb.execute("run", to_string=True)
        else:
            gdb.execute("continue", to_string=True)
    except gdb.error:
        return False
    return running()


def running():
    """Whether the program has not ended: on the PC, gdb forgets its process at the end; on a
    board whose end only stops the core, gdb-connect.py sets $_exitcode there."""
    return (gdb.selected_inferior().pid != 0 and gdb.selected_thread() is not None
            and gdb.convenience_variable("_exitcode") is None)


def value(expression):
    return int(gdb.parse_and_eval(expression))


def optional(expression):
    """The value, or None where the optimiser has dropped it ("optimized out")."""
    try:
        return value(expression)
    except gdb.error:
        return None


def address(expression):
    """The address of an lvalue, or None where the optimiser keeps it in a register."""
    try:
        return int(gdb.parse_and_eval(f"&({expression})"))
    except gdb.error:
        return None


def size(expression):
    return int(gdb.parse_and_eval(f"sizeof({expression})"))


def stack_pointer():
    return int(gdb.selected_frame().read_register("sp"))


def var_address():
    if not stop_at(source_line("main", "return 0;")):
        raise gdb.GdbError("var-address ended before its return")
    return {
        "num": {"address": address("num"), "size": size("num"), "value": value("num")},
        "numAddress": {"address": address("numAddress"), "size": size("numAddress"),
                       "value address": value("numAddress")},
        "frame": {"function": "main", "stack pointer address": stack_pointer()},
    }


def pass_by_ref():
    facts = {}
    if not stop_at(source_line("main", "AddTen(&num);")):
        raise gdb.GdbError("pass-by-ref ended before AddTen")
    facts["main"] = {"num": {"address": address("num"), "size": size("num"),
                             "before": optional("num")},
                     "stack pointer address": stack_pointer()}
    after = source_line("main", "return 0;")
    gdb.Breakpoint(after, internal=True, temporary=True)
    gdb.Breakpoint("AddTen", internal=True, temporary=True)
    gdb.execute("continue", to_string=True)
    if (gdb.selected_frame().name() or "").startswith("AddTen"):
        facts["AddTen"] = {"num": {"address": address("num"), "size": size("num"),
                                   "value address": value("num")},
                           "stack pointer address": stack_pointer()}
        gdb.execute("finish", to_string=True)
    else:
        # An optimising build may do the addition in main itself: AddTen has no frame then.
        facts["AddTen"] = {"inlined": True}
    facts["main"]["num"]["after"] = optional("num")
    return facts


def pointer_step():
    if not stop_at(source_line("main", "return 0;")):
        raise gdb.GdbError("pointer-step ended before its return")
    arrays = {}
    for name, pointer in (("charArr", "charPointer"), ("intArr", "intPointer")):
        arrays[name] = {
            "element size": size(f"{name}[0]"),
            "elements": [{"address": address(f"{name}[{i}]"), "value": value(f"{name}[{i}]")}
                         for i in range(3)],
            # Where the pointer ended: one element past the last, after three steps.
            "pointer": pointer,
            "pointer end address": optional(pointer),
        }
    return arrays


def array_copy():
    if not stop_at(source_line("main", "arrayCpy(dest, src, len);")):
        raise gdb.GdbError("array-copy ended before the copy")

    def row(name):
        return [value(f"{name}[{i}]") for i in range(10)]

    # dest was never set: what it holds before the copy is whatever the stack held there.
    facts = {"src": {"address": address("src"), "before": row("src")},
             "dest": {"address": address("dest"), "before (uninitialised)": row("dest")},
             "element size": size("src[0]")}
    gdb.execute("next", to_string=True)
    facts["src"]["after"] = row("src")
    facts["dest"]["after"] = row("dest")
    return facts


def student_table():
    record = gdb.lookup_type("Student").strip_typedefs()
    fields = [{"name": field.name, "offset": field.bitpos // 8, "size": field.type.sizeof,
               "type": str(field.type)} for field in record.fields()]
    if not stop_at(source_line("main", "return 0;")):
        raise gdb.GdbError("student-table ended before its return")
    third = gdb.parse_and_eval("student[3]")
    return {
        "record size": record.sizeof,
        "fields": fields,
        "records": size("student") // record.sizeof,
        "table address": address("student"),
        "record 3": {"id": int(third["id"]), "age": int(third["age"]),
                     "name": third["name"].string()},
        "stack": {"len address": address("len"), "stack pointer address": stack_pointer()},
    }


def uart_bytes():
    if not stop_at(source_line("main", "putUart(static_cast<uint8_t>(word >> 24));")):
        raise gdb.GdbError("uart-bytes ended before its first byte")
    word = value("word")
    where = address("word")
    little = "little endian" in gdb.execute("show endian", to_string=True)
    if where is not None:
        memory = list(gdb.selected_inferior().read_memory(where, size("word")).tobytes())
    else:
        # An optimising build keeps the word in a register: its bytes as the target stores a
        # word in memory, by the target's byte order.
        memory = [(word >> (8 * i)) & 0xFF for i in (range(4) if little else range(3, -1, -1))]
    facts = {"word": word, "address": where, "in memory": memory, "on the line": [],
             "byte order": "little" if little else "big"}
    gdb.Breakpoint("putUart", internal=True)
    for _ in range(4):
        gdb.execute("continue", to_string=True)
        facts["on the line"].append(value("byte"))
    return facts


def sensor_alarms():
    # Each reading, where the routine has just stored it, and each alarm, as its callback gets it.
    gdb.Breakpoint(source_line("Sensor_Routine", "if (sensor->cb"), internal=True)
    gdb.Breakpoint("Sensor_AlarmCallback1", internal=True)
    gdb.Breakpoint("Sensor_AlarmCallback2", internal=True)
    readings = []
    windows = {}
    going = stop_at(source_line("main", "Sensor_Init(&sensor1"))
    sensors = {}
    while going:
        frame = gdb.selected_frame()
        name = frame.name() or ""
        if name.startswith("Sensor_Routine"):
            caller = frame.older()
            which = "sensor1" if int(frame.read_var("sensor")) == int(
                caller.read_var("sensor1").address) else "sensor2"
            sensor = frame.read_var("sensor").dereference()
            windows[which] = {"min": int(sensor["min"]), "max": int(sensor["max"])}
            readings.append({"sensor": which, "value": int(sensor["value"]), "alarm": False})
            sensors[which] = True
        elif name.startswith("Sensor_AlarmCallback"):
            readings[-1]["alarm"] = True
            readings[-1]["alarm value"] = int(frame.read_var("value"))
        try:
            gdb.execute("continue", to_string=True)
        except gdb.error:
            break
        going = running()
    return {"readings": readings, "windows": windows}


def memory_map():
    # The board's memories (the linker's __flash, __ram and their sizes), the image's sections,
    # and where the memory lessons' variables lie: main's local on the stack, the table in bss.
    def symbol(name):
        return int(gdb.parse_and_eval(f"(unsigned long)&{name}"))

    regions = {"flash": {"address": symbol("__flash"), "size": symbol("__flash_size")},
               "RAM": {"address": symbol("__ram"), "size": symbol("__ram_size")}}
    sections = []
    for line in gdb.execute("maint info sections", to_string=True).splitlines():
        # " [4]      0x20000000->0x200000e8 at 0x00002000: .data ALLOC LOAD DATA HAS_CONTENTS"
        parts = line.split()
        if len(parts) > 5 and "->" in parts[1] and "ALLOC" in parts[5:]:
            start, end = (int(bound, 16) for bound in parts[1].split("->"))
            if end > start:
                sections.append({"name": parts[4], "address": start, "size": end - start})
    facts = {"regions": regions, "sections": sections}
    facts.update(student_table())
    return facts


collectors = {
    "var-address": var_address,
    "pass-by-ref": pass_by_ref,
    "pointer-step": pointer_step,
    "array-copy": array_copy,
    "student-table": student_table,
    "uart-bytes": uart_bytes,
    "sensor-alarms": sensor_alarms,
    "memory-map": memory_map,
}

picture = os.environ["COURSE_PICTURE"]
facts = collectors[picture]()
facts["pointer size"] = int(gdb.parse_and_eval("sizeof(void*)"))
facts["int size"] = int(gdb.parse_and_eval("sizeof(int)"))
with open(os.environ["COURSE_PICTURE_FACTS"], "w", encoding="utf-8") as file:
    json.dump(facts, file, indent=1)
    file.write("\n")
try:
    gdb.execute("kill", to_string=True)
except gdb.error:
    pass
