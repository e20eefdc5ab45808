#!/bin/sh
# with-xvfb.sh <command...>: runs a command with DISPLAY set to a virtual X server of its own,
# started for it and stopped after it.
# Xvfb chooses a free display number itself and writes it to a pipe once it accepts connections
# (-displayfd), so tests running side by side never want the same display, and the command never
# starts before its server is ready. (xvfb-run -a guesses a free number from lock files first,
# which two parallel runs can guess alike.)
# The command's temporary folder (TMPDIR) is one of its own. Where the command is a GUI program
# that crashes, its toolkit may write a crash report there and then wait in a dialog that nobody
# sees: once a report (a folder or file whose name holds "dbgrpt") appears, the command is ended
# and this script exits with status 70, naming the report.
set -eu
dir=$(mktemp -d)
xvfb=
command_pid=
trap '[ -z "$command_pid" ] || kill -9 "$command_pid" 2>/dev/null; [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
mkfifo "$dir/display"
mkdir "$dir/tmp"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$dir/display" >"$dir/log" 2>&1 &
xvfb=$!
display=
read -r display <"$dir/display" || true
if [ -z "$display" ]; then
  echo "with-xvfb.sh: Xvfb did not start: $(tr '\n' ' ' <"$dir/log")" >&2
  exit 1
fi
DISPLAY=":$display" TMPDIR="$dir/tmp" "$@" &
command_pid=$!
while kill -0 "$command_pid" 2>/dev/null; do
  for report in "$dir/tmp"/*dbgrpt*; do
    if [ -e "$report" ]; then
      kill -9 "$command_pid" 2>/dev/null || true
      wait "$command_pid" 2>/dev/null || true
      command_pid=
      echo "with-xvfb.sh: $1 crashed (its crash report: $report)" >&2
      exit 70
    fi
  done
  sleep 0.2
done
status=0
wait "$command_pid" || status=$?
command_pid=
exit "$status"
