# The memory walk of array-fill (walks/walk.py says what a description may hold): ArraySet writes
# 55 into main's array one element at a time, through a pointer that moves up by one element.
SCREENSHOT = ("array++;", 4)


def one_element_each(w):
    """After the k-th write of ArraySet, main's array[k-1] alone has changed, to 55."""
    for k in range(1, 11):
        index = w.after("*array = value;", k)
        if w.changed_parts(index, "array", "main") != [f"[{k - 1}]"] \
                or w.number(index, "array", f"[{k - 1}]", "main") != 55:
            return False
    return True


PROMISES = [
    ("the array starts as 100, 1, 2, ..., 9",
     lambda w: [w.number(w.at("PrintArray(array, len);"), "array", f"[{i}]") for i in range(10)]
     == [100] + list(range(1, 10))),
    ("each write of ArraySet changes the next element of main's array to 55", one_element_each),
    ("ArraySet's pointer moves up by one element (2 bytes) per pass",
     lambda w: [w.number(w.after("array++;", k), "array", function="ArraySet")
                - w.number(w.at("array++;", k), "array", function="ArraySet") for k in (1, 2, 3)]
     == [2, 2, 2]),
    ("the program prints the array before and after",
     lambda w: w.output(w.last) == "{100,1,2,3,4,5,6,7,8,9,}\n{55,55,55,55,55,55,55,55,55,55,}\n"),
]

BROWSER = [
    ("ArraySet's first write has changed array[0]", lambda w: w.after("*array = value;", 1), ["array"]),
    ("the fourth write has changed array[3]", lambda w: w.after("*array = value;", 4), ["array", "len"]),
]
