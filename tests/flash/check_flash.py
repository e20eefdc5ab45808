#!/usr/bin/env python3
"""check_flash.py --cmake <cmake> --build <build folder> --program <name> --elf <its image>
    --work <folder> --tool <avrdude|openocd> --command <;-list> --format <ihex|binary>
    --flash <address> --board <emulator;arguments> --load <option> --connect <line>
    --no-port <line>

Runs `<build>/flash <program>` as a student's ./course flash does (and the build target
flash-<program>, which must do the same), with a stand-in for the board's flash tool in front of
the real one on the PATH. The stand-in writes
down its arguments; they must be <command>, with <image> for the file it is given and <port> for
the board's port. That file must hold the whole image (every byte of the program's loaded segments, no more) and
what the emulated board runs: QEMU loads the same program and its flash is read back (the
monitor's pmemsave), byte for byte. Then
the tool fails as it does with no board at the other end, and the command must fail with
<connect> as its last line ("@PORT@" in it for the port tried); with no port at all (for a board
on a serial port), with <no-port>.
"""
import argparse
import os
import re
import subprocess
import sys

PORT = "/dev/ttyACM7"

# What the stand-in says, as the real tool's banner and progress: it belongs in the flash's log,
# never on the student's terminal.
CHATTER = "stand-in tool: licence, progress, verify"

STAND_IN = """#!/bin/sh
printf '%s\\n' "$@" > "$FLASH_LOG"
echo "$CHATTER"
echo "$CHATTER" >&2
if [ -n "${FLASH_FAILS:-}" ]; then
  echo "$FLASH_FAILS" >&2
  exit 1
fi
"""


def image_bytes(path, form):
    """The bytes a file gives the board's flash, by address."""
    memory = {}
    with open(path, "rb") as file:
        data = file.read()
    if form == "binary":
        return {i: byte for i, byte in enumerate(data)}
    base = 0
    for line in data.decode().split():
        record = bytes.fromhex(line[1:])
        count, address, kind = record[0], int.from_bytes(record[1:3], "big"), record[3]
        payload = record[4:4 + count]
        if sum(record) & 0xFF:
            sys.exit(f"check_flash.py: {path}: a record with a wrong checksum: {line}")
        if kind == 0:
            for i, byte in enumerate(payload):
                memory[base + address + i] = byte
        elif kind == 2:
            base = int.from_bytes(payload, "big") << 4
        elif kind == 4:
            base = int.from_bytes(payload, "big") << 16
    return memory


def loaded(elf):
    """The addresses the program's image fills (its ELF's loaded segments, where they are
    stored: the first values of the variables lie in flash too)."""
    with open(elf, "rb") as file:
        data = file.read()
    order = "little" if data[5] == 1 else "big"

    def word(offset, size=4):
        return int.from_bytes(data[offset:offset + size], order)

    addresses = set()
    phoff, phentsize, phnum = word(28), word(42, 2), word(44, 2)
    for i in range(phnum):
        header = phoff + i * phentsize
        kind, paddr, filesz = word(header), word(header + 12), word(header + 16)
        if kind == 1 and filesz:  # PT_LOAD
            addresses.update(range(paddr, paddr + filesz))
    return addresses


def board_flash(board, load, elf, address, size, work):
    """The emulated board's flash from `address`, once QEMU has loaded the program."""
    dump = os.path.join(work, "flash-on-the-emulator")
    if os.path.exists(dump):
        os.remove(dump)
    monitor = f"pmemsave {address} {size} \"{dump}\"\nquit\n".encode()
    subprocess.run([*board, "-S", "-monitor", "stdio", "-serial", "null", load, elf],
                   input=monitor, capture_output=True, timeout=60, check=False)
    if not os.path.exists(dump):
        sys.exit("check_flash.py: QEMU did not save the board's flash")
    with open(dump, "rb") as file:
        return file.read()


def flash(args, env, target=False):
    """<build>/flash <program>, as ./course flash runs it, or the build target flash-<program>."""
    command = ([args.cmake, "--build", args.build, "--target", f"flash-{args.program}"] if target
               else [os.path.join(args.build, "flash"), args.program])
    return subprocess.run(command, env=env, capture_output=True, check=False)


def one_line_and_log(done, case, failure):
    """What a student sees of a flash: one line, nothing of the tool's own output, which goes to
    the log that the line names (with `failure`, the tool's error, in it too). With failure None,
    the tool never ran: no log is named."""
    said = (done.stdout + done.stderr).decode(errors="replace")
    lines = said.splitlines()
    if len(lines) != 1 or CHATTER in said:
        return f"{case}: the flash said\n{said}\ninstead of one line of its own"
    named = re.search(r"(?:log|own words): ([^)]+)\)$", lines[0])
    if failure is None:
        return f"{case}: the line names a log, where no tool ran: {lines[0]}" if named else None
    if not named:
        return f"{case}: the line names no log of the tool's own words: {lines[0]}"
    try:
        with open(named.group(1), encoding="utf-8", errors="replace") as file:
            logged = file.read()
    except OSError as error:
        return f"{case}: the log that the line names cannot be read: {error}"
    if CHATTER not in logged or (failure and failure not in logged):
        return f"{case}: {named.group(1)} does not hold what the tool said:\n{logged}"
    return None


def main():
    parser = argparse.ArgumentParser()
    for option in ("cmake", "build", "program", "elf", "work", "tool", "command", "format",
                   "flash", "board", "load", "connect", "no-port"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    stand_in = os.path.join(args.work, args.tool)
    with open(stand_in, "w", encoding="utf-8") as file:
        file.write(STAND_IN)
    os.chmod(stand_in, 0o755)
    log = os.path.join(args.work, "called")
    env = dict(os.environ, PATH=args.work + os.pathsep + os.environ["PATH"], FLASH_LOG=log,
               COURSE_FLASH_PORT=PORT, CHATTER=CHATTER)
    env.pop("FLASH_FAILS", None)
    problems = []

    called_by = []
    for target in (False, True):
        done = flash(args, env, target)
        if done.returncode != 0:
            sys.exit(f"check_flash.py: {'the target ' if target else ''}flash {args.program} failed:\n"
                     + (done.stdout + done.stderr).decode(errors="replace"))
        with open(log, encoding="utf-8") as file:
            called_by.append(file.read().splitlines())
        if not target:
            problem = one_line_and_log(done, "flashed", "")
            if problem:
                problems.append(problem)
    called = called_by[0]
    if called_by[1] != called:
        problems.append(f"the build target flash-{args.program} called {args.tool} as\n  {called_by[1]}\n"
                        f"but {args.build}/flash as\n  {called}")
    expected = args.command.split(";")
    image = None
    for got, wanted in zip(called, expected):
        if "<image>" in wanted:
            before, after = wanted.split("<image>")
            if got.startswith(before) and got.endswith(after):
                image = got[len(before):len(got) - len(after)]
    if image is None:
        problems.append(f"{args.tool} was called as {called}, with no image where {expected} has it")
    else:
        wanted = [part.replace("<image>", image).replace("<port>", PORT) for part in expected]
        if called != wanted:
            problems.append(f"{args.tool} was called as\n  {called}\ninstead of\n  {wanted}")
        else:
            print(f"ok: {args.tool} {' '.join(called)}")
        written = image_bytes(image, args.format)
        start = int(args.flash, 0)
        if args.format == "binary":
            written = {start + offset: byte for offset, byte in written.items()}
        low, high = min(written), max(written) + 1
        wanted = loaded(args.elf)
        if set(written) != wanted:
            problems.append(f"{image} holds {len(written)} bytes, where the program's image has "
                            f"{len(wanted)}: {len(wanted - set(written))} missing, "
                            f"{len(set(written) - wanted)} more")
        if low != start:
            problems.append(f"the image starts at {low:#x}, not at the start of flash ({start:#x})")
        running = board_flash(args.board.split(";"), args.load, args.elf, low, high - low, args.work)
        differ = [a for a, byte in written.items() if running[a - low] != byte]
        if differ:
            problems.append(f"{image} differs from what the emulated board runs at {len(differ)} "
                            f"addresses, the first {differ[0]:#x}")
        else:
            print(f"ok: {image}: {len(written)} bytes, as the emulated board has them in flash")

    # No board at the other end: the tool fails; the command says in one line what to connect.
    cases = [("the tool finds no board", dict(env, FLASH_FAILS=f"{args.tool}: no board here"),
              args.connect.replace("@PORT@", PORT))]
    if args.no_port:
        cases.append(("no port at all", dict({k: v for k, v in env.items() if k != "COURSE_FLASH_PORT"},
                                             COURSE_SERIAL_PORTS="/nonexistent/tty*"), args.no_port))
    for case, case_env, line in cases:
        done = flash(args, case_env)
        said = done.stderr.decode(errors="replace") + done.stdout.decode(errors="replace")
        if done.returncode != 1 or not said.startswith(line):
            problems.append(f"{case}: flash {args.program} ended with status {done.returncode} and "
                            f"said\n{said}\ninstead of status 1 and the line\n  {line}")
            continue
        # Where the tool ran, its own words are in the log that the line names; where it could
        # not run (no port), there is none.
        problem = one_line_and_log(done, case, f"{args.tool}: no board here" if case_env.get("FLASH_FAILS") else None)
        if problem:
            problems.append(problem)
        else:
            print(f"ok: {case}: {line}")
    # In the course's dev container without the board's port (or USB device): one line that says
    # so and names the command to run on the host, with the image where the host has it (here a
    # Windows host's folder, with its own separator and a blank).
    if image is not None:
        host = "C:\\Users\\Ann Lee\\course"
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        inside = os.path.relpath(os.path.abspath(image), root)
        on_host = os.path.abspath(image) if inside.startswith("..") else host + "\\" + inside.replace("/", "\\")
        words = []
        for part in expected:
            part = part.replace("<image>", on_host)
            words.append(f'"{part}"' if re.search(r'[\s"]', part) or not part else part)
        command = f"{args.tool} {' '.join(words)}"
        case_env = dict({k: v for k, v in env.items() if k != "COURSE_FLASH_PORT"},
                        COURSE_SERIAL_PORTS="/nonexistent/tty*", COURSE_USB_DEVICES="/nonexistent/usb",
                        COURSE_DEV_CONTAINER="true", COURSE_HOST_FOLDER=host, COURSE_CONTAINER_FOLDER=root)
        done = flash(args, case_env)
        said = (done.stdout + done.stderr).decode(errors="replace")
        lines = said.splitlines()
        if (done.returncode != 1 or len(lines) != 1 or "this container has no" not in lines[0]
                or not lines[0].endswith(f" {on_host} from the host instead: {command}")):
            problems.append(f"in the dev container without the board: flash {args.program} ended with status "
                            f"{done.returncode} and said\n{said}\ninstead of status 1 and one line ending\n"
                            f"  {on_host} from the host instead: {command}")
        else:
            print(f"ok: in the dev container without the board: {lines[0]}")
    if problems:
        sys.exit("check_flash.py: " + "\n".join(problems))


if __name__ == "__main__":
    main()
