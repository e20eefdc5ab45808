# The memory walk of pass-by-ref (walks/walk.py says what a description may hold): AddTen gets
# the address of main's num and adds ten through it, so main's own variable changes.
SCREENSHOT = ("}", 1)  # AddTen's closing brace: the write is done

PROMISES = [
    ("num is 20 before AddTen and 30 after",
     lambda w: w.number(w.at("AddTen(&num);"), "num") == 20
     and w.number(w.back_in(w.at("AddTen(&num);"), "main"), "num") == 30),
    ("the program prints 20, then 30", lambda w: w.output(w.last) == "num: 20\nnum: 30\n"),
    ("AddTen's num is a pointer of the target's size holding main's num's address",
     lambda w: w.variable(w.at("*num += 10"), "num", "AddTen")["size"] == w.pointer_size
     and int(w.value(w.at("*num += 10"), "num", function="AddTen"), 16)
     == w.address(w.at("*num += 10"), "num", "main")),
    ("main's num changes when AddTen writes through the pointer, and at no other step in AddTen",
     lambda w: w.changed(w.after("*num += 10"), "num", "main") != []
     and w.changed(w.at("*num += 10"), "num", "main") == []),
]

BROWSER = [
    ("AddTen is about to write through its pointer", lambda w: w.at("*num += 10"), ["num"]),
    ("the write has changed main's num", lambda w: w.after("*num += 10"), ["num"]),
]
