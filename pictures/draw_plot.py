#!/usr/bin/env python3
"""draw_plot.py <picture> <facts.json> <picture.svg>: a plot of one lesson's facts, drawn by
gnuplot: sensor-alarms (the twenty readings, each sensor's window as a band, the alarms marked)
or memory-map (a board's flash and RAM to scale, the sections of an image in them, and where the
memory lessons' variables lie). The facts go into the SVG too, as draw_memory.py does it."""

from draw_memory import FONT, draw, hexa, read_arguments


def sensor_alarms(facts):
    readings = facts["readings"]
    windows = facts["windows"]
    rows = {"sensor1": [], "sensor2": [], "alarm": []}
    for number, reading in enumerate(readings, start=1):
        rows[reading["sensor"]].append(f"{number} {reading['value']}")
        if reading["alarm"]:
            rows["alarm"].append(f"{number} {reading['value']}")
    data = "".join(f"${name} << EOD\n" + "\n".join(points or ["NaN NaN"]) + "\nEOD\n"
                   for name, points in rows.items())
    bands = ""
    for sensor, colour in (("sensor1", "#cce5ff"), ("sensor2", "#ffe0b3")):
        window = windows[sensor]
        bands += (f'set object rectangle from graph 0, first {window["min"]} to graph 1, first '
                  f'{window["max"]} fillcolor rgb "{colour}" fillstyle transparent solid 0.5 '
                  "noborder behind\n"
                  f'set label "{sensor} alarms strictly between {window["min"]} and {window["max"]}" '
                  f'at graph 0.01, first {window["max"]} offset 0,-0.8 font ",9"\n')
    return f"""{data}
set title "sensor-alarms: twenty readings, one generator, two windows"
set xlabel "reading, in the order they are taken (sensor1 first)"
set ylabel "value"
set xrange [0.5:{len(readings) + 0.5}]
set yrange [-2:102]
set xtics 1
set key outside right top
{bands}
plot $sensor1 using 1:2 with points pointtype 7 pointsize 1.2 linecolor rgb "#1f77b4" title "sensor1", \\
     $sensor2 using 1:2 with points pointtype 9 pointsize 1.4 linecolor rgb "#e07b00" title "sensor2", \\
     $alarm using 1:2 with points pointtype 6 pointsize 2.4 linewidth 2 linecolor rgb "#d62728" title "alarm"
"""


def memory_map(facts):
    regions = facts["regions"]
    columns = {"flash": 1, "RAM": 3}
    kib = 1024.0
    objects = ""
    labels = ""
    count = 0

    def place(region, address):
        base = regions[region]["address"]
        return (address - base) / kib

    def region_of(address):
        for name, region in regions.items():
            if region["address"] <= address < region["address"] + region["size"]:
                return name
        return None

    for name, region in regions.items():
        x = columns[name]
        count += 1
        objects += (f"set object {count} rectangle from {x - 0.4}, 0 to {x + 0.4}, "
                    f"{region['size'] / kib} fillcolor rgb '#f4f4f4' fillstyle solid border lc rgb 'black'\n")
        labels += (f'set label "{name}\\n{hexa(region["address"])}, {region["size"] // 1024} KiB" '
                   f"at {x}, {region['size'] / kib} center offset 0,1.5\n")
    colours = {".init": "#1f77b4", ".text": "#1f77b4", ".data": "#2ca02c", ".bss": "#ff7f0e",
               ".stack": "#9467bd"}
    notes = []
    for section in facts["sections"]:
        region = region_of(section["address"])
        if region is None or section["name"] not in colours:
            continue
        x = columns[region]
        bottom = place(region, section["address"])
        count += 1
        objects += (f"set object {count} rectangle from {x - 0.4}, {bottom} to {x + 0.4}, "
                    f"{bottom + section['size'] / kib} fillcolor rgb '{colours[section['name']]}' "
                    "fillstyle solid noborder\n")
        what = (" reserved for the stack, which grows down from the top of RAM"
                if section["name"] == ".stack" else "")
        notes.append((region, bottom, f"{section['name']}: {section['size']} bytes at "
                      f"{hexa(section['address'])}{what}"))
    table = facts.get("table address")
    if table is not None:
        notes.append(("RAM", place("RAM", table),
                      f"the student table: {facts['records']} x {facts['record size']} bytes at "
                      f"{hexa(table)} (in .bss)"))
    stack = facts["stack"]["stack pointer address"]
    notes.append(("RAM", place("RAM", stack),
                  f"main's locals, on the stack at the top of RAM: sp = {hexa(stack)}"))
    # The notes stand beside their region, spread out so that they do not overlap; an arrow
    # runs from each to the address it is about.
    for region in columns:
        mine = sorted((n for n in notes if n[0] == region), key=lambda n: n[1])
        height = regions[region]["size"] / kib
        low = [note for note in mine if note[1] < height / 2]
        for i, (_, y, text) in enumerate(mine):
            # Those near the bottom one above the other from there; one near the top at its place.
            spot = height * (0.04 + 0.1 * i) if i < len(low) else max(y, height * 0.5)
            x = columns[region] + 0.45
            labels += f'set label "{text}" at {x + 0.15}, {spot} left font ",9"\n'
            labels += f"set arrow from {x + 0.13}, {spot} to {x - 0.05}, {y} head size 0.08,20 lw 0.8\n"
    height = max(region["size"] for region in regions.values()) / kib
    return f"""
set title "memory map of student-table on the board, to scale"
unset key
set xrange [0:6.5]
set yrange [0:{height * 1.08}]
unset xtics
set ylabel "KiB from the start of each memory"
{objects}
{labels}
plot NaN notitle
"""


PICTURES = {"sensor-alarms": sensor_alarms, "memory-map": memory_map}


def main():
    picture, facts, svg_file = read_arguments("draw_plot.py", PICTURES)
    script = (f'set terminal svg size 900,480 dynamic font "{FONT},11" background rgb "white"\n'
              + PICTURES[picture](facts))
    draw("draw_plot.py", ["gnuplot"], "gnuplot-nox", script, picture, facts, svg_file)


if __name__ == "__main__":
    main()
