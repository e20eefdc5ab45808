#!/bin/sh
# check_second_user.sh [--run <runner...> --] <test program>...: a shared lab machine. The unit
# test programs (each through the runner, where another target's program runs in an emulator
# such as qemu-ppc) run as root, then as a second user (nobody), both with one temporary folder
# shared as /tmp is
# (world-writable, sticky): the second run must not trip over what the first left, and neither
# may leave a file there. Only root can become another user: anyone else sees "not run".
# Run as root, nobody reaches the programs where they were built when the build folder lets
# other users in; otherwise they are copied to a folder of the system's temporary folder.
set -eu
# The runner's words, one a line (a path may hold blanks), until the "--" after them.
runner=""
if [ "${1:-}" = --run ]; then
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    runner="$runner$1
"
    shift
  done
  [ $# -gt 0 ] || { echo "check_second_user.sh: --run <runner...> wants a -- after the runner"; exit 2; }
  shift
fi
# through [<setpriv's words...>] -- <program> <arguments...>: the program through the runner, if
# there is one, and setpriv before them both where its words are given (the second user's).
through() {
  words=""
  while [ "$1" != -- ]; do
    words="$words$1
"
    shift
  done
  shift
  old_ifs=$IFS
  IFS='
'
  set -f
  # shellcheck disable=SC2086 # one word a line, as they were given, none globbed
  set -- $words $runner "$@"
  set +f
  IFS=$old_ifs
  "$@"
}
if [ "$(id -u)" != 0 ]; then
  echo "not run: only root can run the tests as a second user (this is $(id -un))"
  exit 0
fi
if ! command -v setpriv >/dev/null 2>&1; then
  echo "not run: setpriv (Debian package util-linux) is not installed"
  exit 0
fi
if ! uid=$(id -u nobody 2>/dev/null) || ! gid=$(id -g nobody 2>/dev/null); then
  echo "not run: this machine has no user nobody"
  exit 0
fi
as_nobody() { setpriv --reuid="$uid" --regid="$gid" --clear-groups "$@"; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
shared="$scratch/tmp"
mkdir "$shared"
chmod 1777 "$shared"

# The programs to run, each where nobody reaches it, in place of the arguments (a path may hold
# blanks: the course's folder may).
count=$#
for program; do
  if ! as_nobody test -x "$program"; then
    mkdir -p "$scratch/programs"
    cp "$program" "$scratch/programs/"
    chmod 755 "$scratch/programs" "$scratch/programs/${program##*/}"
    program="$scratch/programs/${program##*/}"
  fi
  set -- "$@" "$program"
done
shift "$count"

# GoogleTest's temporary folder, the one both users share.
TEST_TMPDIR="$shared/"
export TEST_TMPDIR
for who in root nobody; do
  for program; do
    log="$scratch/${program##*/}.$who.log"
    if [ "$who" = root ]; then
      status=0
      through -- "$program" --gtest_brief=1 >"$log" 2>&1 || status=$?
    else
      status=0
      through setpriv --reuid="$uid" --regid="$gid" --clear-groups -- \
        "$program" --gtest_brief=1 >"$log" 2>&1 || status=$?
    fi
    if [ "$status" != 0 ]; then
      echo "${program##*/} failed as $who (status $status):"
      cat "$log"
      exit 1
    fi
  done
done
left=$(ls -A "$shared")
if [ -n "$left" ]; then
  echo "the unit tests left files in the shared temporary folder: $left"
  exit 1
fi
echo "the unit tests passed as root, then as nobody, and left nothing in the shared temporary folder"
