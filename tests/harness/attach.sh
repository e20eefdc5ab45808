#!/bin/sh
# attach.sh <stdin> <stdout> <input file> <output file> <error file> <command...>
# Runs a command with its standard streams attached the ways a user's shell can attach them, and
# exits with the command's status. <stdin> is one of
#   file       the input file
#   endless    the input file over and over, for ever (a program must stop by itself)
#   folder     a folder, which cannot be read (the read fails, as in "program < /tmp")
#   closed     no standard input at all ("program <&-")
# and <stdout> one of
#   file       the output file
#   full       a device that is always full (/dev/full: every write fails)
#   closed     no standard output at all ("program >&-")
#   dead-pipe  a pipe whose reader has already gone, SIGPIPE at its default, as a shell leaves it
#   reader-leaves  a pipe whose reader leaves after the first 100 bytes, as "| head -c 100" does
#              (the case's own kind of the pipe that a student meets)
# Standard error always goes to the error file.
set -eu
[ $# -ge 6 ] || { echo "usage: attach.sh <stdin> <stdout> <input> <output> <error> <command...>" >&2; exit 2; }
stdin=$1 stdout=$2 input=$3 output=$4 error=$5
shift 5

case $stdin in
  file) exec 0<"$input" ;;
  endless)
    # The writer ends when the program has gone and its writes fail.
    pipe="$output.stdin-pipe"
    rm -f "$pipe"
    mkfifo "$pipe"
    (while cat "$input"; do :; done >"$pipe" 2>/dev/null) &
    exec 0<"$pipe"
    rm -f "$pipe" ;;
  folder) exec 0<"$(dirname "$output")" ;;
  closed) exec 0<&- ;;
  *) echo "attach.sh: unknown stdin kind: $stdin" >&2; exit 2 ;;
esac
exec 2>"$error"
case $stdout in
  file) exec "$@" >"$output" ;;
  full) exec "$@" >/dev/full ;;
  closed) exec "$@" >&- ;;
  dead-pipe)
    # A named pipe opened for reading and writing (so that opening it does not wait for a
    # reader), then a write end, then the read end closed: nobody will ever read. (Reading and
    # writing the same pipe is the point here.)
    pipe="$output.pipe"
    rm -f "$pipe"
    mkfifo "$pipe"
    # shellcheck disable=SC2094
    exec 4<>"$pipe" 5>"$pipe" 4<&-
    rm -f "$pipe"
    # SIGPIPE as a user's shell hands it on; the shell running this script may have ignored it,
    # and a signal ignored when a shell starts cannot be set again, so the program is started
    # through env, which sets it to its default.
    exec env --default-signal=PIPE "$@" >&5 5>&- ;;
  reader-leaves)
    pipe="$output.pipe"
    rm -f "$pipe"
    mkfifo "$pipe"
    head -c 100 <"$pipe" >/dev/null &
    exec 5>"$pipe"
    rm -f "$pipe"
    exec env --default-signal=PIPE "$@" >&5 5>&- ;;
  *) echo "attach.sh: unknown stdout kind: $stdout" >&2; exit 2 ;;
esac
