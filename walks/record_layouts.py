"""The memory walks' recorder (record.py), its part on values: what lies where in a value of a
type (its layout), and each value as the page shows it. Runs inside gdb, in its Python.

A layout is a tree of arrays, records and leaves, each node with its offset and size in bytes; a
leaf is one scalar (an integer, a pointer, a bool...) or a piece of text (a long char array). The
trace holds each type's layout once, with its leaves listed in address order beside the tree
(trace.schema.json says so), so that nobody reading a trace derives them again."""
import gdb  # pylint: disable=import-error

T = gdb  # the type codes, gdb.TYPE_CODE_*
# A char array longer than this is text (a name, a message); a shorter one is a row of small
# numbers, each char drawn as its own value (pointer-step's charArr).
TEXT_FROM = 24


def is_plain_char(type_):
    """char itself: its arrays are text. (uint8_t and int8_t are numbers.)"""
    return type_.strip_typedefs().unqualified().name == "char"


def layout_of(type_, offset=0, path=""):
    """What lies where in a value of this type: a tree of arrays, records and leaves, each with its
    offset and size in bytes. Record fields that leave bytes between them or at the end leave
    padding."""
    real = type_.strip_typedefs()
    node = {"offset": offset, "size": real.sizeof, "path": path}
    if real.code == T.TYPE_CODE_ARRAY:
        element = real.target()
        count = real.sizeof // element.sizeof if element.sizeof else 0
        if is_plain_char(element) and real.sizeof > TEXT_FROM:
            # Too long to draw char by char: text, drawn with a break.
            node.update(kind="text", type=str(type_))
            return node
        node.update(kind="array", count=count, elements=[
            layout_of(element, offset + i * element.sizeof, f"{path}[{i}]") for i in range(count)])
        return node
    if real.code in (T.TYPE_CODE_STRUCT, T.TYPE_CODE_UNION):
        fields = []
        for field in real.fields():
            if not hasattr(field, "bitpos") or field.is_base_class:
                continue  # a static member lies elsewhere
            fields.append({"name": field.name, "type": str(field.type),
                           "node": layout_of(field.type, offset + field.bitpos // 8,
                                             f"{path}.{field.name}" if path else field.name)})
        node.update(kind="record", fields=fields)
        return node
    if real.code == T.TYPE_CODE_PTR:
        kind = "function pointer" if real.target().strip_typedefs().code == T.TYPE_CODE_FUNC \
            else "pointer"
    elif real.code == T.TYPE_CODE_ENUM:
        kind = "enum"
    elif real.code == T.TYPE_CODE_BOOL:
        kind = "bool"
    elif real.code == T.TYPE_CODE_FLT:
        kind = "float"
    else:
        kind = "integer"
    node.update(kind=kind, type=str(type_))
    return node


def leaves(node):
    """The leaves of a layout's tree, in address order."""
    if node["kind"] == "array":
        for element in node["elements"]:
            yield from leaves(element)
    elif node["kind"] == "record":
        for field in node["fields"]:
            yield from leaves(field["node"])
    else:
        yield node


class Layouts:
    """Every type's layout that the walk has met, by the type's name, as the trace keeps them."""

    def __init__(self):
        self.by_name = {}

    def key(self, type_):
        name = str(type_)
        if name not in self.by_name:
            tree = layout_of(type_)
            tree["leaves"] = [{key: leaf[key] for key in ("path", "offset", "size", "kind", "type")}
                              for leaf in leaves(tree)]
            self.by_name[name] = tree
        return name

    def leaves(self, name):
        return self.by_name[name]["leaves"]


def part(value, path):
    """The part of a value that a leaf's path names ("[3].name", ".cb")."""
    rest = path
    while rest:
        if rest.startswith("["):
            index, rest = rest[1:].split("]", 1)
            value = value[int(index)]
        else:
            rest = rest.lstrip(".")
            name = rest
            for stop in ".[":
                name = name.split(stop)[0]
            value = value[name]
            rest = rest[len(name):]
    return value


def text_of(data):
    """A char array as C reads it: up to its first zero byte."""
    text = data.split(b"\0")[0].decode("latin-1")
    return "".join(c if " " <= c <= "~" else f"\\x{ord(c):02x}" for c in text)


def pointer_address(value):
    """Where a pointer points, as gdb shows addresses. (On a target whose data has an address
    space of its own, gdb shows a data pointer's value moved into that space, as its variables'
    addresses are: the same numbers for the same place.)"""
    return int(value)


def byte_order():
    return "little" if "little endian" in gdb.execute("show endian", to_string=True) else "big"


class Values:
    """Each variable of a step as the page draws it: its bytes, its leaves' values as the page
    shows them, where each pointer points."""

    def __init__(self, layouts, in_hex):
        self.layouts = layouts
        self.in_hex = set(in_hex)
        self.functions = {}  # the functions that function pointers point at, by address
        self.order = byte_order()

    def function_at(self, address):
        """The name, start and size of the function that holds an address, or None."""
        try:
            block = gdb.block_for_pc(address)
        except (RuntimeError, gdb.error):
            return None
        while block is not None and block.function is None:
            block = block.superblock
        if block is None:
            return None
        function = {"name": block.function.print_name.split("(")[0], "address": hex(block.start),
                    "size": block.end - block.start}
        self.functions[function["address"]] = function
        return function

    def leaf_text(self, value, node, data, in_hex=False):
        """A leaf's value as the page shows it: numbers in decimal (or hex, where the
        description asks for it), pointers in hex, a function pointer by the name of its
        function, text as text."""
        kind = node["kind"]
        if kind == "text":
            return text_of(data[node["offset"]:node["offset"] + node["size"]])
        if kind in ("pointer", "function pointer"):
            address = pointer_address(value)
            if kind == "function pointer":
                function = self.function_at(address) if address else None
                if function is not None:
                    return function["name"]
            return hex(address)
        if kind in ("enum", "bool", "float"):
            return str(value)
        if in_hex:
            return f"0x{int(value) & ((1 << (8 * node['size'])) - 1):0{2 * node['size']}x}"
        return str(int(value))

    def pointer_target(self, value, node):
        """Where a pointer points: its address, and for a function pointer the function's start."""
        address = pointer_address(value)
        if node["kind"] == "function pointer":
            function = self.function_at(address) if address else None
            return {"address": hex(address), "function": function["address"] if function else None}
        return {"address": hex(address)}

    def variable(self, name, value, where):
        """One variable as the page draws it; `where` says if it lies in memory ("stack",
        "static") or, found so, in a register."""
        type_ = value.type
        record = {"name": name, "type": str(type_), "size": type_.sizeof,
                  "layout": self.layouts.key(type_)}
        if value.is_optimized_out:
            record.update(address=None, where="optimized out", bytes="", value="<optimized out>",
                          leaves={}, pointers={})
            return record
        address = value.address
        if address is not None:
            start = int(address)
            data = bytes(gdb.selected_inferior().read_memory(start, type_.sizeof))
            record.update(address=hex(start), where=where)
        else:
            # Held in a register: its bytes as the target would store them in memory.
            number = int(value.cast(gdb.lookup_type("unsigned long long"))) if type_.sizeof <= 8 else 0
            data = (number & ((1 << (8 * type_.sizeof)) - 1)).to_bytes(type_.sizeof, self.order)
            record.update(address=None, where="register")
        record["bytes"] = data.hex()
        record["value"] = value.format_string(pretty_structs=False, max_elements=200)
        record["leaves"] = {}
        record["pointers"] = {}
        for node in self.layouts.leaves(record["layout"]):
            item = part(value, node["path"])
            record["leaves"][node["path"]] = self.leaf_text(item, node, data, name in self.in_hex)
            if node["kind"] in ("pointer", "function pointer"):
                record["pointers"][node["path"]] = self.pointer_target(item, node)
        return record


def shown(record):
    """What the page shows as a variable's value: a scalar as its one leaf, anything bigger as
    gdb prints it."""
    if record["where"] == "optimized out" or "" not in record["leaves"]:
        return record["value"]
    return record["leaves"][""]
