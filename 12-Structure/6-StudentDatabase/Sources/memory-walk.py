# The memory walk of student-table (walks/walk.py says what a description may hold): the table
# of records in static storage, filled one record a pass through a record pointer; each record
# ends in padding, so that the next record's id is aligned.
SCREENSHOT = ("student++;", 4)


def fields(w):
    record = w.layout(0, "student")["elements"][0]
    return record, [field["node"] for field in record["fields"]]


def padding(w):
    record, parts = fields(w)
    return record["size"] - (parts[-1]["offset"] + parts[-1]["size"])


PROMISES = [
    ("id is a size_t, as wide as a pointer here, name 128 bytes, age one",
     lambda w: [p["size"] for p in fields(w)[1]] == [w.pointer_size, 128, 1]),
    ("the fields lie in order, each right after the one before",
     lambda w: [p["offset"] for p in fields(w)[1]] == [0, w.pointer_size, w.pointer_size + 128]),
    # (A target that aligns a size_t to its size pads; one that aligns nothing, as the
    # ATmega328P, whose record is 131 bytes, needs no padding.)
    ("the record ends in padding up to a multiple of id's size, or in none where id needs no "
     "alignment",
     lambda w: padding(w) == (-(w.pointer_size + 129)) % w.pointer_size
     if fields(w)[0]["size"] % w.pointer_size == 0 else padding(w) == 0),
    ("the table has ten records",
     lambda w: w.layout(0, "student")["count"] == 10),
    ("each pass fills its own record: setting id changes student[i].id alone",
     lambda w: all(w.changed_parts(w.after("student->id = i;", i + 1), "student") in ([], [f"[{i}].id"])
                   for i in range(10))),
    ("record 3 is filled in: 3, \"FirstName 3 - LastName 3\", 6",
     lambda w: (w.value(w.at("return 0;"), "student", "[3].id"),
                w.value(w.at("return 0;"), "student", "[3].name"),
                w.value(w.at("return 0;"), "student", "[3].age"))
     == ("3", "FirstName 3 - LastName 3", "6")),
]

BROWSER = [
    ("snprintf has just written record 3's name", lambda w: w.after("snprintf(", 4), ["student"]),
    ("the record pointer has moved on to record 4", lambda w: w.after("student++;", 4), ["student", "i"]),
]
