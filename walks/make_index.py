#!/usr/bin/env python3
"""make_index.py <walks folder> <program...>: writes <walks folder>/index.html, a page that links
to each lesson's memory walk in that folder (<program>.html), in course order, so that one page
opens them all. (Each link is a line of its own: ./course walk, which removes the page of a walk
that failed, puts in its place a line without the link, which says what makes the page.)"""
import html
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import walk  # noqa: E402  pylint: disable=wrong-import-position


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_index.py <walks folder> <program...>")
    folder, programs = sys.argv[1], sys.argv[2:]
    missing = [p for p in programs if not os.path.exists(os.path.join(folder, f"{p}.html"))]
    if missing:
        sys.exit(f"make_index.py: no page for {', '.join(missing)} in {folder}")
    items = "\n".join(f'  <li><a href="{html.escape(p)}.html">{html.escape(p)}</a></li>' for p in programs)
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
    walk.write_whole(os.path.join(folder, "index.html"), page)


if __name__ == "__main__":
    main()
