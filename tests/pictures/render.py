#!/usr/bin/env python3
"""render.py <screenshots folder> <picture.svg...>: checks that each SVG is well-formed XML, then
opens it in a real browser (Chromium, headless) and checks that its screenshot shows something:
it must differ from the screenshot of an empty picture. The screenshots stay in the folder,
<picture>.png."""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def screenshot(browser, page, png):
    """Chromium's screenshot of a page; False if it made none."""
    if os.path.exists(png):
        os.remove(png)
    with tempfile.TemporaryDirectory() as profile:
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--hide-scrollbars", f"--user-data-dir={profile}",
                 "--window-size=1100,700", f"--screenshot={png}"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium will not start as root without it
        subprocess.run([browser, *flags, "file://" + os.path.abspath(page)],
                       capture_output=True, timeout=120, check=False)
    return os.path.exists(png)


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: render.py <screenshots folder> <picture.svg...>")
    folder, svgs = sys.argv[1], sys.argv[2:]
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser is None:
        print("skipped: chromium is missing (the Debian package chromium): no picture was opened")
        return
    os.makedirs(folder, exist_ok=True)
    # What a picture that draws nothing would look like: the same page with an empty SVG.
    blank_svg = os.path.join(folder, "blank.svg")
    with open(blank_svg, "w", encoding="utf-8") as file:
        file.write('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"></svg>\n')
    blank_png = os.path.join(folder, "blank.png")
    if not screenshot(browser, blank_svg, blank_png):
        sys.exit("render.py: Chromium made no screenshot of an empty picture")
    with open(blank_png, "rb") as file:
        blank = file.read()
    failed = []
    for svg in svgs:
        name = os.path.splitext(os.path.basename(svg))[0]
        try:
            ElementTree.parse(svg)
        except ElementTree.ParseError as error:
            failed.append(f"{name}: not well-formed XML: {error}")
            continue
        png = os.path.join(folder, name + ".png")
        if not screenshot(browser, svg, png):
            failed.append(f"{name}: Chromium made no screenshot")
            continue
        with open(png, "rb") as file:
            if file.read() == blank:
                failed.append(f"{name}: the screenshot is the blank page's")
                continue
        print(f"{name}: drawn ({png})")
    if failed:
        sys.exit("; ".join(failed))


if __name__ == "__main__":
    main()
