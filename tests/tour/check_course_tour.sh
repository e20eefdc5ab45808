#!/usr/bin/env bash
# ./course tour as a student runs it, in a copy of the course without a build folder, in a folder
# whose name has a blank, a quote and brackets: the tour's own first line is the first line out,
# with nothing of CMake's or Ninja's before it; and after an edit that breaks a lesson, the build's
# output is shown and the tour fails without starting.
#   check_course_tour.sh <course root> <work folder>
# The machine has the tour's tools (the suite needs them): apt-get and sudo are stand-ins that
# refuse, so that this test never installs anything.
set -euo pipefail
root=$1
work=$2
rm -rf "$work"
copy="$work/a student's course (copy)"
mkdir -p "$copy" "$work/refuse"
# The sources only: no build folder of the course's or of a lesson's, no git metadata.
tar -C "$root" --exclude=build --exclude=.git -cf - . | tar -C "$copy" -xf -
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "check_course_tour.sh: ./course ran %s $*: a tool of the tour is missing" >&2\nexit 1\n' \
    "$tool" >"$work/refuse/$tool"
  chmod +x "$work/refuse/$tool"
done
failures=0
fail() {
  echo "FAILED: $1"
  shift
  printf '%s\n' "$@" | sed 's/^/    /'
  failures=$((failures + 1))
}

tour() {
  status=0
  PATH="$work/refuse:$PATH" bash "$copy/course" tour >"$work/stdout" 2>"$work/stderr" </dev/null ||
    status=$?
}

tour
banner="======== The tour of the course: "
if [[ $status != 0 ]]; then
  fail "./course tour ended with status $status" "$(cat "$work/stderr")"
elif [[ -s $work/stderr ]]; then
  fail "./course tour wrote to standard error:" "$(cat "$work/stderr")"
elif [[ $(sed -n 1p "$work/stdout") != "" || $(sed -n 2p "$work/stdout") != "$banner"* ]]; then
  fail "./course tour does not start with an empty line and the tour's banner:" \
    "$(sed -n 1,5p "$work/stdout")"
else
  echo "ok: ./course tour starts with its banner"
fi

# A lesson that no longer compiles: the compiler's message is shown, and no lesson is.
broken="$copy/WordToUart/Sources/main.cpp"
echo "this line does not compile" >>"$broken"
tour
if [[ $status == 0 ]]; then
  fail "./course tour passed with a lesson that does not compile"
elif ! grep -q "WordToUart/Sources/main.cpp:.*error" "$work/stderr"; then
  fail "./course tour failed without showing the build's error:" "$(cat "$work/stderr")"
elif grep -q "$banner" "$work/stdout"; then
  fail "./course tour started although the build failed:" "$(sed -n 1,5p "$work/stdout")"
else
  echo "ok: a failed build is shown, and the tour does not start"
fi

if ((failures)); then
  echo "check_course_tour.sh: $failures of the checks of ./course tour above went wrong"
  exit 1
fi
