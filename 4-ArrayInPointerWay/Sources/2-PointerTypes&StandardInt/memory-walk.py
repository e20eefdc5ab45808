# The memory walk of pointer-step (walks/walk.py says what a description may hold): each ++ moves
# charPointer on by one byte and intPointer by the size of an int.
SCREENSHOT = ("intPointer++;", 2)


def steps_of(w, pointer):
    """How far the pointer moves at each of its three ++, in bytes."""
    values = [w.number(w.at(f"{pointer}++;", n), pointer) for n in (1, 2, 3)]
    values.append(w.number(w.after(f"{pointer}++;", 3), pointer))
    return [b - a for a, b in zip(values, values[1:])]


def elements(w, name):
    index = w.at("puts(\"====CHAR====\");")
    return [w.number(index, name, f"[{i}]") for i in range(3)]


PROMISES = [
    ("the char pointer steps by 1 byte", lambda w: steps_of(w, "charPointer") == [1, 1, 1]),
    ("the int pointer steps by the target's int size",
     lambda w: steps_of(w, "intPointer") == [w.int_size] * 3),
    ("the pointers start at their arrays",
     lambda w: w.number(w.at("puts(\"====CHAR====\");"), "charPointer")
     == w.address(w.at("puts(\"====CHAR====\");"), "charArr")
     and w.number(w.at("puts(\"====CHAR====\");"), "intPointer")
     == w.address(w.at("puts(\"====CHAR====\");"), "intArr")),
    ("the values are 1, 2, 3 and 12, 13, 14",
     lambda w: elements(w, "charArr") == [1, 2, 3] and elements(w, "intArr") == [12, 13, 14]),
    ("each ++ changes the pointer and nothing else",
     lambda w: all(w.changed(w.after(f"{p}++;", n), p) and not w.changed(w.after(f"{p}++;", n), other)
                   for p, other in (("charPointer", "charArr"), ("intPointer", "intArr"))
                   for n in (1, 2))),
]

BROWSER = [
    ("charPointer has moved on by one byte", lambda w: w.after("charPointer++;", 1),
     ["charPointer", "charArr"]),
    ("intPointer has moved on by one int", lambda w: w.after("intPointer++;", 1),
     ["intPointer", "intArr"]),
]
