#!/usr/bin/env python3
"""check_pages.py words|links <page.md>...: holds the course's pages to what a student reads once.

words: every sentence of the prose (not code, tables, headings or comments) has at most 60 words,
and at least half of a page's sentences have fewer than 20; no number word counts the lessons,
programs, targets or boards, a count that goes stale when one is added; and a README (the
course's own, which a student reads first, or a lesson's) has at most 200 lines (the rest is in
docs/).
links: every link to a file of the course leads to one, and one to a heading of a page (#...) to
a heading that page has."""
import os
import re
import sys

LONGEST = 60
SHORT = 20
README_LINES = 200
COUNTED = r"(?:lessons?|programs?|targets?|boards?|suites?|walks?)"
NUMBERS = ("two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
           "sixteen seventeen eighteen nineteen twenty").split()
COUNT = re.compile(rf"(?<![\w-])(?:{'|'.join(NUMBERS)}|[0-9]+)\s+(?:\w+\s+){{0,2}}{COUNTED}\b", re.I)


def prose(text):
    """The page's prose, one paragraph or list item a string, with code, tables, headings and
    comments left out, inline code as one word and a link as its text."""
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    text = re.sub(r"^```.*?^```[^\n]*$", "", text, flags=re.S | re.M)
    blocks = []
    for block in re.split(r"\n\s*\n|\n(?=\s*(?:[-*]|[0-9]+\.) )", text):
        lines = [line for line in block.split("\n")
                 if line.strip() and not line.lstrip().startswith(("|", "#"))]
        if not lines:
            continue
        block = " ".join(line.strip() for line in lines)
        block = re.sub(r"^(?:[-*]|[0-9]+\.)\s+", "", block)
        block = re.sub(r"`[^`]*`", "CODE", block)
        block = re.sub(r"!?\[([^]]*)\]\([^)]*\)", r"\1", block)
        blocks.append(block)
    return blocks


def sentences(block):
    """A paragraph's sentences: each ends at a ".", "?" or "!" before a blank (or the end) and a
    capital, a quote, a bracket or a word of code."""
    parts = re.split(r"(?<=[.?!])[\")]?\s+(?=[A-Z\"(`]|CODE)", block)
    return [part for part in parts if part.strip()]


def words(pages):
    wrong = []
    for page in pages:
        with open(page, encoding="utf-8") as file:
            text = file.read()
        if os.path.basename(page) == "README.md" and text.count("\n") > README_LINES:
            wrong.append(f"{page}: {text.count(chr(10))} lines (at most {README_LINES}): move a "
                         "topic into its page of docs/")
        all_sentences = [s for block in prose(text) for s in sentences(block)]
        lengths = [len(s.split()) for s in all_sentences]
        for sentence, length in zip(all_sentences, lengths):
            if length > LONGEST:
                wrong.append(f"{page}: a sentence of {length} words (at most {LONGEST}): {sentence}")
        short = sum(1 for length in lengths if length < SHORT)
        if lengths and short * 2 < len(lengths):
            wrong.append(f"{page}: {short} of its {len(lengths)} sentences have fewer than {SHORT} "
                         "words; at least half should")
        for match in COUNT.finditer(re.sub(r"<!--.*?-->|^```.*?^```", "", text, flags=re.S | re.M)):
            wrong.append(f"{page}: \"{match.group(0)}\" counts what the course may add to: say it "
                         "without the number")
    return wrong


def anchor(heading):
    """The anchor a Markdown renderer gives a heading, as GitHub makes it."""
    heading = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return heading.replace(" ", "-")


def links(pages):
    wrong = []
    for page in pages:
        with open(page, encoding="utf-8") as file:
            text = file.read()
        text = re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)
        for target in re.findall(r"\]\(([^)\s]+)\)", text):
            if re.match(r"^[a-z]+:", target):
                continue
            path, _, fragment = target.partition("#")
            file_path = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
            if not os.path.exists(file_path):
                wrong.append(f"{page}: the link {target} leads to no file")
                continue
            if fragment:
                with open(file_path, encoding="utf-8") as file:
                    headings = re.findall(r"^#+ (.+)$", file.read(), re.M)
                if fragment not in [anchor(h) for h in headings]:
                    wrong.append(f"{page}: the link {target} leads to no heading of {file_path}")
    return wrong


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("words", "links"):
        sys.exit("usage: check_pages.py words|links <page.md>...")
    pages = sys.argv[2:]
    wrong = words(pages) if sys.argv[1] == "words" else links(pages)
    if wrong:
        print("\n".join(wrong))
        sys.exit(f"check_pages.py: {len(wrong)} thing(s) to change in the pages")
    print(f"check_pages.py {sys.argv[1]}: the {len(pages)} pages are as they should be")


if __name__ == "__main__":
    main()
