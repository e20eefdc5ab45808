# The memory walk of array-copy (walks/walk.py says what a description may hold): arrayCpy copies
# src into dest one element per pass of its loop, from the lowest index up.
SCREENSHOT = ("dest++;", 4)


def one_element_each(w):
    """After the k-th copy, dest[k-1] holds src[k-1]'s value, and no other element of dest has
    changed. (Its bytes change unless the stack happened to hold that value there already:
    dest was never set.)"""
    for k in range(1, 11):
        index = w.after("*dest = *src;", k)
        before = w.number(index - 1, "dest", f"[{k - 1}]", "main")
        expected = [] if before == k - 1 else [f"[{k - 1}]"]
        if w.changed_parts(index, "dest", "main") != expected \
                or w.number(index, "dest", f"[{k - 1}]", "main") != k - 1:
            return False
    return True


PROMISES = [
    ("the elements are 2-byte uint16_t",
     lambda w: w.layout(0, "src")["elements"][0]["size"] == 2),
    ("src holds 0 to 9 from the copy's start to the end",
     lambda w: all([w.number(i, "src", f"[{n}]", "main") for n in range(10)] == list(range(10))
                   for i in range(w.at("arrayCpy(dest, src, len);"), w.last))),
    ("each pass of the loop copies one element: dest[i] changes, to src[i]", one_element_each),
    ("dest equals src after the copy",
     lambda w: [w.number(w.at("return 0;"), "dest", f"[{n}]") for n in range(10)] == list(range(10))),
]

BROWSER = [
    ("the first copy has given dest[0] src[0]'s value", lambda w: w.after("*dest = *src;", 1), ["dest", "src"]),
    ("the fourth copy has changed dest[3], and no other element", lambda w: w.after("*dest = *src;", 4),
     ["dest", "src"]),
]
