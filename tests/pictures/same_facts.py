#!/usr/bin/env python3
"""same_facts.py <copy.svg> <facts.json>: the picture a lesson's README shows (a copy made on a
64-bit PC) must still agree with the facts the program gives now: the facts kept in the copy's
<metadata> against those just read, leaving aside what belongs to one run on one machine: the
addresses (every fact whose name holds "address") and memory nobody had written yet."""
import html
import json
import re
import sys


def lasting(facts):
    if isinstance(facts, dict):
        return {key: lasting(value) for key, value in facts.items()
                if "address" not in key and "uninitialised" not in key}
    if isinstance(facts, list):
        return [lasting(value) for value in facts]
    return facts


def differences(old, new, path=""):
    if isinstance(old, dict) and isinstance(new, dict):
        for key in sorted(set(old) | set(new)):
            yield from differences(old.get(key), new.get(key), f"{path}/{key}")
    elif old != new:
        yield f"{path or '/'}: the copy says {json.dumps(old)}, the program now {json.dumps(new)}"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: same_facts.py <copy.svg> <facts.json>")
    with open(sys.argv[1], encoding="utf-8") as file:
        found = re.search(r'<metadata id="facts">(.*?)</metadata>', file.read(), re.S)
    if not found:
        sys.exit(f"{sys.argv[1]} holds no facts (<metadata id=\"facts\">): it was not drawn by the course")
    copy = json.loads(html.unescape(found.group(1)))
    with open(sys.argv[2], encoding="utf-8") as file:
        now = json.load(file)
    wrong = list(differences(lasting(copy), lasting(now)))
    if wrong:
        sys.exit(f"{sys.argv[1]} no longer shows what the program does; draw it again "
                 "(cmake --build --preset default --target pictures) and copy it:\n  "
                 + "\n  ".join(wrong))


if __name__ == "__main__":
    main()
