# The memory walk of op-calc (walks/walk.py says what a description may hold): the number typed
# picks an entry of operations, a table of function pointers, and the call goes through it. The
# walk types the lesson's sample session; the reading of the input is stepped over (it is not
# this lesson's subject), the checks that keep each call safe are stepped into.
import os

INPUT = "sample-session.txt"
STEP_OVER = ["readOperands", "readOperation", "complain"]
GLOBALS = ["operations"]
SCREENSHOT = ("return a - b;", 1)

CALL = "res = operations[op](num1, num2);"
NAMES = ["calc::sum", "calc::sub", "calc::mlp", "calc::div"]


def calls_through_table(w):
    """At every call through the table, the next step is inside the function that
    operations[op] points at."""
    calls = w.all_at(CALL)
    for index in calls:
        op = w.value(index, "op")
        number = ["Operation_Sum", "Operation_Sub", "Operation_Mlp", "Operation_Div"].index(op)
        if w.function(index + 1) != w.value(index, "operations", f"[{number}]"):
            return False
    return len(calls) == expected_output().count("Result:")


def expected_output():
    """What the program's own test expects it to print for the sample session."""
    path = os.path.join(os.path.dirname(__file__), "expected", "run", "stdout")
    with open(path, encoding="latin-1", newline="") as file:
        return file.read()


PROMISES = [
    ("operations holds calc::sum, calc::sub, calc::mlp, calc::div, in the order of the menu",
     lambda w: [w.value(0, "operations", f"[{i}]") for i in range(4)] == NAMES),
    ("each entry is a pointer of the target's size",
     lambda w: w.layout(0, "operations")["elements"][0]["size"] == w.pointer_size),
    ("every call through the table goes to the function its entry points at", calls_through_table),
    ("the walk ends at the end of the sample session, as the program's test expects",
     lambda w: w.output(w.last) == expected_output() and w.exit_status() == 0),
]

BROWSER = [
    ("the call through operations[op] is next", lambda w: w.at(CALL, 2), ["op", "operations"]),
    ("inside the function the table pointed at", lambda w: w.after(CALL, 2), ["a", "b"]),
]
