# The memory walk of var-address (walks/walk.py says what a description may hold): num is one
# byte on main's stack; numAddress holds its address, and the program prints that address.
SCREENSHOT = ('printf("num value: %d\\n", *numAddress);', 1)
# The address printed is num's, on every build: the output and the memory come from one run.
PRINTED_ADDRESSES = ["num"]


def address_printed_twice(w):
    """The address the program prints, both times, is num's own (printf's %p writes hex): the
    pointer's value, which on a target whose data has an address space of its own (the
    ATmega328P's RAM) is gdb's address less where gdb moves that space to."""
    where = w.address(w.last - 1, "num") - w.target["data address offset"]
    return w.output(w.last).count(f"{where:x}") == 2


PROMISES = [
    ("num is one byte holding 25",
     lambda w: w.variable(w.after("char num = 25;"), "num")["size"] == 1
     and w.number(w.after("char num = 25;"), "num") == 25),
    ("numAddress is a pointer of the target's size holding num's address",
     lambda w: w.variable(w.after("char* numAddress = &num;"), "numAddress")["size"] == w.pointer_size
     and w.number(w.after("char* numAddress = &num;"), "numAddress")
     == w.address(w.after("char* numAddress = &num;"), "num")),
    ("num lies in main's stack frame, above the stack pointer",
     lambda w: w.address(0, "num") >= int(w.steps[0]["stack"][0]["stack pointer"], 16)),
    ("the address printed, twice, is num's own", address_printed_twice),
]

BROWSER = [
    ("num has just been given 25", lambda w: w.after("char num = 25;"), ["num"]),
    ("numAddress has just been given num's address",
     lambda w: w.after("char* numAddress = &num;"), ["num", "numAddress"]),
]
