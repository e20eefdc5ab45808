#!/usr/bin/env python3
"""check_bytes.py <LF|CRLF> <byte_echo program> [runner...]: every byte value, piped into a program
through the target's console (its emulator or runner), must reach the program as it was: the
program (byte_echo.cpp) writes each byte it reads as hex, one a line. Where the C library reads
standard input in text mode (CRLF: Windows), 0x1A ends the input there, so it comes last and is
not expected; the bytes go in an order with no CR LF pair, which text mode would join."""
import subprocess
import sys


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("LF", "CRLF"):
        sys.exit("usage: check_bytes.py <LF|CRLF> <program> [runner...]")
    text_mode = sys.argv[1] == "CRLF"
    command = [*sys.argv[3:], sys.argv[2]]
    sent = bytes(b for b in range(256) if b != 0x1A) + b"\x1a"
    expected = sent[:-1] if text_mode else sent
    done = subprocess.run(command, input=sent, capture_output=True, timeout=120, check=False)
    output = done.stdout.replace(b"\r\n", b"\n") if text_mode else done.stdout
    lines = output.decode(errors="replace").split("\n")
    if done.returncode != 0 or lines[-2:] != ["end", ""]:
        sys.exit(f"check_bytes.py: the program ended with status {done.returncode} and printed "
                 f"{output[-200:]!r}, {done.stderr[-200:]!r} on standard error")
    try:
        received = bytes(int(line, 16) for line in lines[:-2])
    except ValueError:
        sys.exit(f"check_bytes.py: the program printed something else than bytes: {output[:200]!r}")
    if received != expected:
        missing = sorted(set(expected) - set(received))
        extra = sorted(set(received) - set(expected))
        at = next((i for i, (a, b) in enumerate(zip(expected, received)) if a != b),
                  min(len(expected), len(received)))
        sys.exit(f"check_bytes.py: of {len(expected)} bytes sent, the program read {len(received)}; "
                 f"the first difference is at byte {at} (sent {expected[at:at + 1].hex() or 'nothing'}, "
                 f"read {received[at:at + 1].hex() or 'nothing'}); never read: "
                 f"{' '.join(f'{b:02x}' for b in missing) or 'none'}; read but never sent: "
                 f"{' '.join(f'{b:02x}' for b in extra) or 'none'}")
    print(f"every one of the {len(expected)} byte values reached the program as it was sent")


if __name__ == "__main__":
    main()
