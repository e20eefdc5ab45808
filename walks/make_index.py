#!/usr/bin/env python3
"""make_index.py [--existing] <walks folder> <program...>: writes <walks folder>/index.html, a page
that links to each lesson's memory walk in that folder (<program>.html), in course order, so that
one page opens them all. With --existing a program without a page is named without a link, and
what makes its page (./course walk removes the page of a walk that failed)."""
import html
import os
import sys


def main():
    arguments = sys.argv[1:]
    existing = arguments[:1] == ["--existing"]
    arguments = arguments[1:] if existing else arguments
    if len(arguments) < 2:
        sys.exit("usage: make_index.py [--existing] <walks folder> <program...>")
    folder, programs = arguments[0], [p for p in arguments[1:] if p]
    missing = [p for p in programs if not os.path.exists(os.path.join(folder, f"{p}.html"))]
    if missing and not existing:
        sys.exit(f"make_index.py: no page for {', '.join(missing)} in {folder}")

    def item(program):
        name = html.escape(program)
        if program in missing:
            return f"  <li>{name}: no page (./course walk {name} makes it)</li>"
        return f'  <li><a href="{name}.html">{name}</a></li>'
    items = "\n".join(item(p) for p in programs)
    page = f"""<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><title>Memory walks</title>
<style>body {{ font-family: "DejaVu Sans", Verdana, sans-serif; margin: 24px; }} li {{ margin: 4px 0; }}</style>
</head>
<body>
<h1>Memory walks</h1>
<p>Each lesson's program, stepped through line by line by gdb, with its memory at every step.</p>
<ol>
{items}
</ol>
</body>
</html>
"""
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as file:
        file.write(page)


if __name__ == "__main__":
    main()
