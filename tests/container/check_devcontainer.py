#!/usr/bin/env python3
"""check_devcontainer.py <course root>: what VS Code finds in .devcontainer/devcontainer.json
when it opens the course in its dev container, held to the course's own files (the container's
test, ./course test-container, builds and runs it; this checks what no run there shows):

- every debug launch of a lesson's .vscode/launch.json has the extension of its type named in
  the container's extensions (VS Code installs only those in a container: a launch of a type
  without its extension does not start);
- the port of the walks' pages that the container tells ./course (COURSE_PAGES_PORT) is the
  port it forwards, and the container says it is the course's (COURSE_DEV_CONTAINER) and where
  the host and the container have its folder;
- the Dockerfile it builds starts from Debian 12 and makes the student uid 1000, the user that
  the container runs as.
"""
import json
import os
import re
import sys

# Each launch type the lessons use, and the extension that gives it to VS Code.
EXTENSIONS = {
    "cppdbg": "ms-vscode.cpptools",
    "cortex-debug": "marus25.cortex-debug",
}


def jsonc(path):
    """A JSON file with comments, as VS Code reads devcontainer.json (comments outside strings)."""
    with open(path, encoding="utf-8") as file:
        text = file.read()
    text = re.sub(r'("(?:\\.|[^"\\])*")|//[^\n]*|/\*.*?\*/', lambda m: m.group(1) or "", text, flags=re.S)
    return json.loads(text)


def main():
    root = sys.argv[1]
    folder = os.path.join(root, ".devcontainer")
    config = jsonc(os.path.join(folder, "devcontainer.json"))
    problems = []
    named = config.get("customizations", {}).get("vscode", {}).get("extensions", [])
    for where, _, files in os.walk(root):
        if "launch.json" not in files or os.path.basename(where) != ".vscode" or "/build" in where[len(root):]:
            continue
        with open(os.path.join(where, "launch.json"), encoding="utf-8") as file:
            launches = json.load(file).get("configurations", [])
        for launch in launches:
            kind = launch.get("type")
            wanted = EXTENSIONS.get(kind)
            where_named = f"{os.path.relpath(where, root)}/launch.json: \"{launch.get('name')}\""
            if wanted is None:
                problems.append(f"{where_named} is of type {kind}, whose extension this check does not know")
            elif wanted not in named:
                problems.append(f"{where_named} needs the extension {wanted}, which devcontainer.json does not name")
    environment = config.get("containerEnv", {})
    if environment.get("COURSE_DEV_CONTAINER") != "true":
        problems.append("devcontainer.json does not set COURSE_DEV_CONTAINER to true")
    for name, value in (("COURSE_HOST_FOLDER", "${localWorkspaceFolder}"),
                        ("COURSE_CONTAINER_FOLDER", "${containerWorkspaceFolder}")):
        if environment.get(name) != value:
            problems.append(f"devcontainer.json sets {name} to {environment.get(name)}, not {value}")
    port = environment.get("COURSE_PAGES_PORT")
    if not port or int(port) not in config.get("forwardPorts", []):
        problems.append(f"devcontainer.json gives ./course the pages' port {port}, but forwards {config.get('forwardPorts')}")
    dockerfile = os.path.join(folder, config.get("build", {}).get("dockerfile", "Dockerfile"))
    with open(dockerfile, encoding="utf-8") as file:
        text = file.read()
    if not re.search(r"^FROM debian:bookworm$", text, re.M):
        problems.append(f"{dockerfile} does not start FROM debian:bookworm")
    user = config.get("remoteUser")
    if not re.search(rf"useradd\b[^\n]*--uid 1000\b[^\n]*\b{re.escape(str(user))}\b", text):
        problems.append(f"{dockerfile} does not make the remote user {user} with uid 1000")
    if problems:
        sys.exit("check_devcontainer.py: " + "\n  ".join(problems))
    print(f"ok: {len(named)} extensions for the lessons' launches, port {port} forwarded, {user} is uid 1000")


if __name__ == "__main__":
    main()
