#!/usr/bin/env python3
"""check_facts.py <picture> <facts.json> <pointer size> <int size> <byte order>: holds the facts
of a picture, as collect.py read them from the running program, to what its lesson promises on
this target. The promises are a table: one row a promise."""
import json
import sys


def steps(elements):
    return [b["address"] - a["address"] for a, b in zip(elements, elements[1:])]


def inside(facts, reading):
    window = facts["windows"][reading["sensor"]]
    return window["min"] < reading["value"] < window["max"]


def word_bytes(facts, order):
    value = facts["word"]
    little = [(value >> (8 * i)) & 0xFF for i in range(4)]
    return little if order == "LITTLE_ENDIAN" else little[::-1]


def fields_fit(facts):
    at = 0
    for field in facts["fields"]:
        if field["offset"] < at or field["offset"] + field["size"] > facts["record size"]:
            return False
        at = field["offset"] + field["size"]
    return True


def section(facts, name):
    return next(s for s in facts["sections"] if s["name"] == name)


def within(address, area):
    return area["address"] <= address < area["address"] + area["size"]


# (picture, promise, check(facts, target)): target has "pointer", "int" and "order".
PROMISES = [
    ("var-address", "num is one byte holding 25",
     lambda f, t: f["num"]["size"] == 1 and f["num"]["value"] == 25),
    ("var-address", "numAddress is a pointer of the target's size",
     lambda f, t: f["numAddress"]["size"] == t["pointer"]),
    ("var-address", "numAddress holds num's address",
     lambda f, t: f["numAddress"]["value address"] == f["num"]["address"]),
    ("var-address", "num lies in main's stack frame, above the stack pointer",
     lambda f, t: f["num"]["address"] >= f["frame"]["stack pointer address"]),
    ("pass-by-ref", "num is 20 before AddTen and 30 after",
     lambda f, t: (f["main"]["num"]["before"], f["main"]["num"]["after"]) == (20, 30)),
    ("pass-by-ref", "AddTen's parameter is a pointer holding main's num's address",
     lambda f, t: f["AddTen"].get("inlined") or (
         f["AddTen"]["num"]["size"] == t["pointer"]
         and f["AddTen"]["num"]["value address"] == f["main"]["num"]["address"])),
    ("pointer-step", "the char pointer steps by 1 byte",
     lambda f, t: steps(f["charArr"]["elements"]) == [1, 1]),
    ("pointer-step", "the int pointer steps by the target's int size",
     lambda f, t: steps(f["intArr"]["elements"]) == [t["int"], t["int"]]),
    ("pointer-step", "the values are 1, 2, 3 and 12, 13, 14",
     lambda f, t: [e["value"] for e in f["charArr"]["elements"]] == [1, 2, 3]
     and [e["value"] for e in f["intArr"]["elements"]] == [12, 13, 14]),
    ("array-copy", "src holds 0 to 9 before and after the copy",
     lambda f, t: f["src"]["before"] == list(range(10)) == f["src"]["after"]),
    ("array-copy", "dest equals src after the copy",
     lambda f, t: f["dest"]["after"] == f["src"]["after"]),
    ("array-copy", "the elements are 2-byte uint16_t",
     lambda f, t: f["element size"] == 2),
    ("student-table", "the fields lie in order, each within the record",
     lambda f, t: fields_fit(f)),
    ("student-table", "id is a size_t, as wide as a pointer here, name 128 bytes, age one",
     lambda f, t: [x["size"] for x in f["fields"]] == [t["pointer"], 128, 1]),
    ("student-table", "the table has ten records, record 3 filled in",
     lambda f, t: f["records"] == 10 and f["record 3"] == {
         "id": 3, "age": 6, "name": "FirstName 3 - LastName 3"}),
    ("uart-bytes", "the bytes go out as AA BB CC DD",
     lambda f, t: f["on the line"] == [0xAA, 0xBB, 0xCC, 0xDD]),
    ("uart-bytes", "in memory the word lies in the target's byte order",
     lambda f, t: f["in memory"] == word_bytes(f, t["order"])),
    ("sensor-alarms", "twenty readings, sensor1 and sensor2 in turn",
     lambda f, t: [r["sensor"] for r in f["readings"]] == ["sensor1", "sensor2"] * 10),
    ("sensor-alarms", "every reading lies in 0 to 99",
     lambda f, t: all(0 <= r["value"] <= 99 for r in f["readings"])),
    ("sensor-alarms", "an alarm comes exactly for the readings strictly inside their window",
     lambda f, t: all(r["alarm"] == inside(f, r) for r in f["readings"])),
    ("sensor-alarms", "the windows are 10..90 and 50..99",
     lambda f, t: f["windows"] == {"sensor1": {"min": 10, "max": 90},
                                   "sensor2": {"min": 50, "max": 99}}),
    ("memory-map", "the code lies in flash, the variables in RAM",
     lambda f, t: within(section(f, ".text")["address"], f["regions"]["flash"])
     and within(section(f, ".bss")["address"], f["regions"]["RAM"])),
    ("memory-map", "the student table lies in bss",
     lambda f, t: within(f["table address"], section(f, ".bss"))),
    ("memory-map", "main's stack is at the top of RAM, in the 2 KiB below its end",
     lambda f, t: 0 < f["regions"]["RAM"]["address"] + f["regions"]["RAM"]["size"]
     - f["stack"]["stack pointer address"] <= 2048),
    ("memory-map", "main's stack lies in RAM, above every section",
     lambda f, t: within(f["stack"]["stack pointer address"], f["regions"]["RAM"])
     and all(f["stack"]["stack pointer address"] >= s["address"] + s["size"]
             for s in f["sections"] if within(s["address"], f["regions"]["RAM"]))),
]


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: check_facts.py <picture> <facts.json> <pointer size> <int size> <byte order>")
    picture, facts_file = sys.argv[1], sys.argv[2]
    target = {"pointer": int(sys.argv[3]), "int": int(sys.argv[4]), "order": sys.argv[5]}
    with open(facts_file, encoding="utf-8") as file:
        facts = json.load(file)
    broken = []
    rows = [row for row in PROMISES if row[0] == picture]
    if not rows:
        sys.exit(f"check_facts.py: no promises for {picture}")
    for _, promise, check in rows:
        try:
            kept = check(facts, target)
        except (KeyError, TypeError, StopIteration) as error:
            kept = False
            promise += f" (no such fact: {error})"
        print(("kept:   " if kept else "BROKEN: ") + promise)
        if not kept:
            broken.append(promise)
    if broken:
        sys.exit(f"{picture}: {len(broken)} of {len(rows)} promises broken")


if __name__ == "__main__":
    main()
