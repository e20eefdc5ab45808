# The memory walk of uart-bytes (walks/walk.py says what a description may hold): the four bytes
# go out on the line most significant first, AA BB CC DD, while memory holds the word in the
# target's byte order: least significant first on a little-endian target, DD CC BB AA.
IN_HEX = ["word"]
SCREENSHOT = ("putUart(static_cast<uint8_t>(word >> 8));", 1)

SENDS = ["word >> 24", "word >> 16", "word >> 8", "word));"]


def line_order(w):
    """What the output holds after each of main's four calls of putUart, once it has returned."""
    return [w.output(w.back_in(w.at(f"putUart(static_cast<uint8_t>({send}", 1, "main"), "main"))
            for send in SENDS]


def memory_order(w):
    word = w.number(w.after("uint32_t word"), "word")
    little = [(word >> (8 * i)) & 0xFF for i in range(4)]
    return little if w.little_endian else little[::-1]


PROMISES = [
    ("the bytes go out as AA BB CC DD, one a call",
     lambda w: line_order(w) == ["[AA]", "[AA][BB]", "[AA][BB][CC]", "[AA][BB][CC][DD]"]),
    ("the word is 0xAABBCCDD",
     lambda w: w.number(w.after("uint32_t word"), "word") == 0xAABBCCDD),
    ("in memory the word lies in the target's byte order (DD CC BB AA where it is little-endian)",
     lambda w: w.memory(w.after("uint32_t word"), "word") == memory_order(w)),
]

BROWSER = [
    ("the word is in memory, nothing sent yet", lambda w: w.after("uint32_t word"), ["word"]),
    ("the first byte sent is the most significant, AA",
     lambda w: w.back_in(w.at("putUart(static_cast<uint8_t>(word >> 24));", 1, "main"), "main"),
     ["word"]),
]
