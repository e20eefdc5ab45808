#!/bin/sh
# with-xvfb.sh <command...>: runs a command with DISPLAY set to a virtual X server of its own,
# started for it and stopped after it.
# Xvfb chooses a free display number itself and writes it to a pipe once it accepts connections
# (-displayfd), so tests running side by side never want the same display, and the command never
# starts before its server is ready. (xvfb-run -a guesses a free number from lock files first,
# which two parallel runs can guess alike.)
set -eu
dir=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$dir/display" >"$dir/log" 2>&1 &
xvfb=$!
display=
read -r display <"$dir/display" || true
if [ -z "$display" ]; then
  echo "with-xvfb.sh: Xvfb did not start: $(tr '\n' ' ' <"$dir/log")" >&2
  exit 1
fi
status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
