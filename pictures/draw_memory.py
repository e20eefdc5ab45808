#!/usr/bin/env python3
"""draw_memory.py <picture> <facts.json> <picture.svg>: a memory diagram of one lesson, drawn
by Graphviz (dot) from the facts that collect.py read from the running program.

A variable is drawn as a row of cells, one a byte, so that a char shows one byte, an int four
and a pointer eight (or four, or two): the widths are the target's own. The facts go into the
SVG too (its <metadata>), so that a copy of the picture can be held against a new run."""
import html
import json
import subprocess
import sys

FONT = "DejaVu Sans Mono"
VALUE = "lightyellow"   # a cell that holds what the lesson is about
UNSET = "lightgrey"     # padding, or memory nobody has written yet


def hexa(number):
    return "?" if number is None else f"0x{number:x}"


def plural(count, word):
    return f"{count} {word}{'' if count == 1 else 's'}"


def cells(items, colour="white"):
    """A row of cells, each (text, width in columns[, port]): its HTML and its width."""
    row = ""
    for item in items:
        text, width = item[0], max(item[1], 1)
        port = f' PORT="{item[2]}"' if len(item) > 2 else ""
        row += (f'<TD{port} COLSPAN="{width}" BGCOLOR="{colour}" MIN-WIDTH="{22 * width}">'
                f"{html.escape(str(text))}</TD>")
    return f"<TR>{row}</TR>", sum(max(item[1], 1) for item in items)


def byte_cells(count, colour=VALUE, port=None):
    """`count` cells of one width, one a byte, kept side by side (a table of their own) however
    wide the text around them is."""
    row = "".join(f'<TD BGCOLOR="{colour}" WIDTH="28" HEIGHT="18" FIXEDSIZE="TRUE"> </TD>'
                  for _ in range(count))
    named = f' PORT="{port}"' if port else ""
    return (f'<TR><TD BORDER="0"><TABLE{named} BORDER="0" CELLBORDER="1" CELLSPACING="0" '
            f'FIXEDSIZE="TRUE" WIDTH="{28 * count}" HEIGHT="18"><TR>{row}</TR></TABLE></TD></TR>', 1)


def note(text, columns):
    return (f'<TR><TD COLSPAN="{columns}" BORDER="0"><FONT POINT-SIZE="10">{html.escape(text)}'
            "</FONT></TD></TR>")


def table(rows, title=None):
    """An HTML-like label from rows made by cells() and note(), with a title above."""
    columns = max((row[1] for row in rows if isinstance(row, tuple)), default=1)
    body = "".join(row[0] if isinstance(row, tuple) else row for row in rows)
    caption = (f'<TR><TD COLSPAN="{columns}" BORDER="0"><B>{html.escape(title)}</B></TD></TR>'
               if title else "")
    return (f'<<TABLE BORDER="0" CELLBORDER="1" CELLSPACING="0" CELLPADDING="4">{caption}{body}'
            "</TABLE>>")


def where(address):
    return "in a register (the optimiser keeps it out of memory)" if address is None else (
        f"at {hexa(address)}")


def variable(name, kind, size, content, address, colour=VALUE):
    """A variable: its name and type, its bytes (the first one is port "cell"), its value and
    where it lies."""
    return table([note(f"{name} ({kind}, {plural(size, 'byte')})", 1),
                  byte_cells(size, colour, "cell"), note(f"= {content}", 1),
                  note(where(address), 1)])


def var_address(facts):
    num, pointer = facts["num"], facts["numAddress"]
    return f"""
  subgraph cluster_main {{ label="main's stack frame"; style=rounded;
    numAddress [label={variable("numAddress", "char*", pointer["size"],
                                hexa(pointer["value address"]), pointer["address"])}];
    num [label={variable("num", "char", num["size"], num["value"], num["address"])}];
  }}
  numAddress:cell -> num:cell [label="points to"];
"""


def pass_by_ref(facts):
    main, add_ten = facts["main"], facts["AddTen"]
    num = main["num"]
    lines = f"""
  subgraph cluster_main {{ label="main's stack frame"; style=rounded;
    num [label={variable("num", "int", num["size"],
                         f"{num['before']} before AddTen(&num), {num['after']} after",
                         num["address"])}];
  }}
"""
    if add_ten.get("inlined"):
        return lines + ('  inlined [shape=note, label="AddTen has no frame of its own here: '
                        'the optimiser did its addition in main"];\n  num -> inlined [style=invis];\n')
    parameter = add_ten["num"]
    # main's frame above AddTen's, as the stack lies in memory: the callee's below its caller's.
    return lines + f"""
  subgraph cluster_add_ten {{ label="AddTen's stack frame"; style=rounded;
    parameter [label={variable("num", "int*", parameter["size"],
                               hexa(parameter["value address"]), parameter["address"])}];
  }}
  num:cell -> parameter:cell [dir=back, label="*num += 10 changes main's num"];
"""


def pointer_step(facts):
    lines = ""
    for name, kind in (("charArr", "char"), ("intArr", "int")):
        array = facts[name]
        size = array["element size"]
        elements = array["elements"]
        nodes = []
        for i, element in enumerate(elements):
            node = f"{name}{i}"
            label = table([note(f"{name}[{i}] = {element['value']}", 1), byte_cells(size),
                           note(hexa(element["address"]), 1)])
            nodes.append(node)
            lines += f"  {node} [label={label}];\n"
        lines += f'  {{ rank=same; {"; ".join(nodes)}; }}\n'
        for i in range(len(elements) - 1):
            step = elements[i + 1]["address"] - elements[i]["address"]
            lines += (f'  {nodes[i]} -> {nodes[i + 1]} '
                      f'[label="{array["pointer"]}++\\n+{plural(step, "byte")}"];\n')
        lines += (f'  title_{name} [label="{name}: three {kind}s of {plural(size, "byte")}", '
                  f'fontsize=13];\n  title_{name} -> {nodes[0]} [style=invis];\n')
    return lines + "  charArr0 -> title_intArr [style=invis];\n"


def array_copy(facts):
    size = facts["element size"]
    rows = ""
    for name, moment, caption, colour in (
            ("src", "before", "src", VALUE),
            ("dest", "before (uninitialised)",
             "dest before arrayCpy: never set, so whatever was there", UNSET),
            ("dest", "after", "dest after arrayCpy(dest, src, len)", VALUE)):
        row = cells([(number, size) for number in facts[name][moment]], colour)
        title = f"{caption}, at {hexa(facts[name]['address'])}"
        rows += f"  {name}_{moment.split()[0]} [label={table([row], title)}];\n"
    return rows + "  src_before -> dest_before -> dest_after [style=invis];\n"


def student_table(facts):
    size = facts["record size"]
    # One column for every 8 bytes, so that the 128-byte name does not fill the page.
    def columns(byte_count):
        return max(1, (byte_count + 7) // 8)

    layout, offsets = [], []
    at = 0
    for field in facts["fields"] + [{"name": None, "offset": size, "size": 0}]:
        if field["offset"] > at:
            gap = field["offset"] - at
            layout.append((f"padding, {plural(gap, 'byte')}", columns(gap), UNSET))
            offsets.append((f"offset {at}", columns(gap)))
        if field["name"]:
            layout.append((field["name"], columns(field["size"]), VALUE))
            offsets.append((f"offset {field['offset']}, {plural(field['size'], 'byte')}",
                            columns(field["size"])))
        at = field["offset"] + field["size"]
    layout_row = "".join(f'<TD COLSPAN="{w}" BGCOLOR="{c}">{html.escape(t)}</TD>' for t, w, c in layout)
    offset_row = "".join(f'<TD COLSPAN="{w}" BORDER="0"><FONT POINT-SIZE="10">{html.escape(t)}'
                         "</FONT></TD>" for t, w in offsets)
    width = sum(w for _, w, _ in layout)
    record = table([(f"<TR>{layout_row}</TR>", width), (f"<TR>{offset_row}</TR>", width)],
                   f"one Student: {plural(size, 'byte')}, its padding shaded")
    third = facts["record 3"]
    rows = []
    for i in range(facts["records"]):
        start = facts["table address"]
        content = (f"id = {third['id']}, name = \"{third['name']}\", age = {third['age']}"
                   if i == 3 else "...")
        rows.append(cells([(f"student[{i}]", 2), (content, 12),
                           (hexa(None if start is None else start + i * size), 3)],
                          VALUE if i == 3 else "white"))
    return (f"  layout [label={record}];\n"
            f"  records [label={table(rows, 'the table: ten records one after another, in static storage')}];\n"
            "  layout -> records [style=invis];\n")


def uart_bytes(facts):
    memory, line, start = facts["in memory"], facts["on the line"], facts["address"]

    def row(texts, colour="white", ports=None, border=1):
        tds = ""
        for i, text in enumerate(texts):
            port = f' PORT="{ports}{i}"' if ports else ""
            tds += (f'<TD{port} BORDER="{border}" BGCOLOR="{colour}" WIDTH="130" '
                    f'FIXEDSIZE="TRUE" HEIGHT="22">{html.escape(text)}</TD>')
        return f"<TR>{tds}</TR>", len(texts)

    stored_where = (f"at {hexa(start)}" if start is not None else
                    "as the target stores it (the optimiser keeps it in a register)")
    memory_title = (f"word = 0x{facts['word']:08X} in memory, {facts['byte order']}-endian, "
                    f"{stored_where}")
    addresses = [hexa(start + i) if start is not None else f"byte {i}" for i in range(len(memory))]
    stored = table([row(addresses, border=0), row([f"{b:02X}" for b in memory], VALUE, "m")],
                   memory_title)
    # Its title goes below, out of the way of the arrows.
    sent = table([row([f"{b:02X}" for b in line], "lightblue", "s"),
                  row(["1st", "2nd", "3rd", "4th"][:len(line)], border=0),
                  (f'<TR><TD COLSPAN="{len(line)}" BORDER="0"><B>on the line, in the order putUart '
                   "sends them: word &gt;&gt; 24 first</B></TD></TR>", len(line))])
    lines = f"  memory [label={stored}];\n  line [label={sent}];\n"
    for i, byte in enumerate(line):
        lines += f"  memory:m{memory.index(byte)}:s -> line:s{i}:n;\n"
    return lines


PICTURES = {
    "var-address": var_address,
    "pass-by-ref": pass_by_ref,
    "pointer-step": pointer_step,
    "array-copy": array_copy,
    "student-table": student_table,
    "uart-bytes": uart_bytes,
}


def with_metadata(svg, facts):
    """The SVG with the facts it was drawn from in its <metadata>, after the opening <svg> tag."""
    start = svg.index("<svg")
    end = svg.index(">", start) + 1
    data = html.escape(json.dumps(facts, sort_keys=True))
    return svg[:end] + f'\n<metadata id="facts">{data}</metadata>' + svg[end:]


def read_arguments(script, pictures):
    """The picture, its facts and the SVG file to write, from the command line."""
    if len(sys.argv) != 4 or sys.argv[1] not in pictures:
        sys.exit(f"usage: {script} <" + "|".join(pictures) + "> <facts.json> <picture.svg>")
    picture, facts_file, svg_file = sys.argv[1:]
    with open(facts_file, encoding="utf-8") as file:
        return picture, json.load(file), svg_file


def draw(script, command, package, text, picture, facts, svg_file):
    """Runs the drawing tool on its text, and writes what it drew with the facts inside."""
    try:
        svg = subprocess.run(command, input=text, capture_output=True, text=True,
                             check=True).stdout
    except FileNotFoundError:
        sys.exit(f"{script}: {command[0]} is missing: it comes with the Debian package {package}")
    except subprocess.CalledProcessError as error:
        sys.exit(f"{script}: {command[0]} could not draw {picture}: {error.stderr.strip()}")
    with open(svg_file, "w", encoding="utf-8") as file:
        file.write(with_metadata(svg, facts))


def main():
    picture, facts, svg_file = read_arguments("draw_memory.py", PICTURES)
    graph = (f'digraph "{picture}" {{\n  rankdir=TB; nodesep=0.3; ranksep=0.5;\n'
             f'  node [shape=plaintext, fontname="{FONT}", fontsize=12];\n'
             f'  edge [fontname="{FONT}", fontsize=11];\n'
             f'  graph [fontname="{FONT}", fontsize=13];\n'
             + PICTURES[picture](facts) + "}\n")
    draw("draw_memory.py", ["dot", "-Tsvg"], "graphviz", graph, picture, facts, svg_file)


if __name__ == "__main__":
    main()
