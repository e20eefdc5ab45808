#!/usr/bin/env bash
# lint.sh [--only <language>] [<file>...]: lints the course's files, each with the linter of its
# language, each from its ecosystem's own packages:
#   shell       shellcheck (its checks as they are: no .shellcheckrc, a file says in a comment
#               where it departs and why), Debian's
#   python      pyflakes3, Debian's
#   cmake       cmake-lint, of Debian's cmake-format (tests/lint/cmake-lint.py says what departs
#               and why)
#   javascript  eslint, its recommended checks (tests/lint/eslint.json; no .eslintignore: every
#               file named is linted), from npm at the version tests/walks/package-lock.json
#               pins, in build/node (./course installs it there), so that the JavaScript is
#               linted the same under Debian's Node.js and any other
# A file's language is its name's (.sh, .py, .cmake, CMakeLists.txt, .js), or for a name without
# a dot its first line's interpreter (#!/bin/sh, #!/usr/bin/env python3). Without files: every
# file of the course (git's, or without git every file but the build folders'); --only keeps one
# language. Each finding is shown as its linter says it; the status is 0 only when every linter
# found nothing; a linter that is missing ends it, with one line that names its package, and one
# that could not run (its own error, not a finding: a module missing, a configuration it cannot
# read) says so, with its error.
# (./course lint [<file>...] installs the linters and runs this; the tests lint.<language> of the
# default suite run it on every file.)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
usage="usage: tests/lint/lint.sh [--only shell|python|cmake|javascript] [<file>...]"
only=""
if [[ ${1:-} == --only ]]; then
  [[ $# -ge 2 ]] || { echo "$usage" >&2; exit 2; }
  only=$2
  shift 2
fi
case $only in
  "" | shell | python | cmake | javascript) ;;
  *) echo "$usage" >&2; exit 2 ;;
esac

# language <file>: its language, or nothing.
language() {
  local first
  case ${1##*/} in
    *.py) echo python ;;
    *.js) echo javascript ;;
    *.cmake | *.cmake.in | CMakeLists.txt) echo cmake ;;
    *.sh) echo shell ;;
    *.*) ;;
    *)
      first=""
      IFS= read -r first <"$1" 2>/dev/null || true
      if [[ $first =~ ^'#!'.*[/\ ]python3?([[:space:]]|$) ]]; then
        echo python
      elif [[ $first =~ ^'#!'.*[/\ ](ba)?sh([[:space:]]|$) ]]; then
        echo shell
      fi ;;
  esac
}

# The files, relative to the course's root where they lie inside it (as the linters then show
# them).
files=()
if (($#)); then
  for file; do
    [[ -f $file ]] || { echo "lint: $file: no such file" >&2; exit 1; }
    file=$(realpath "$file")
    files+=("${file#"$root"/}")
  done
  cd "$root"
else
  cd "$root"
  if command -v git >/dev/null 2>&1 && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    while IFS= read -r -d '' file; do
      [[ ! -f $file ]] || files+=("$file")
    done < <(git ls-files -z --cached --others --exclude-standard)
  else
    while IFS= read -r -d '' file; do
      files+=("${file#./}")
    done < <(find . \( -name build -o -name .git -o -name node_modules \) -prune -o -type f -print0)
  fi
fi

declare -A of=()
for file in "${files[@]}"; do
  kind=$(language "$file")
  if [[ -z $kind ]]; then
    (($# == 0)) || echo "lint: $file: no linter for its language: left alone"
    continue
  fi
  of[$kind]+="$file"$'\n'
done

status=0
# lint <language> <program> <where it comes from> <command...>: the command on the language's
# files. A linter's status 1 is what it found, shown above; any other is a linter that could not
# run (eslint's 2, a program that crashed), and its error is said again on the last line.
lint() {
  local kind=$1 program=$2 from=$3
  shift 3
  [[ -z $only || $only == "$kind" ]] || return 0
  local -a chosen=()
  mapfile -t chosen < <(printf '%s' "${of[$kind]:-}")
  ((${#chosen[@]})) || return 0
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "lint: ${program##*/} is missing: it comes $from" >&2
    exit 1
  fi
  local errors said=0 error
  errors=$(mktemp)
  "$@" "${chosen[@]}" 2> >(tee "$errors" >&2) || said=$?
  # (tee has written all it was given once the linter's side of the pipe is closed and read.)
  wait $! 2>/dev/null || true
  error=$(grep -m1 '^Error' "$errors" || grep -m1 -v '^[[:space:]]*$' "$errors" || true)
  rm -f "$errors"
  if ((said == 0)); then
    echo "lint: $kind: ${#chosen[@]} files, nothing found (${program##*/})"
  elif ((said == 1)); then
    echo "lint: $kind: ${program##*/} found the above in the ${#chosen[@]} files" >&2
    status=1
  else
    echo "lint: $kind: ${program##*/} could not run (status $said): ${error:-it said nothing}" >&2
    status=1
  fi
}
lint shell shellcheck "with the Debian package shellcheck" shellcheck --
lint python pyflakes3 "with the Debian package pyflakes3" pyflakes3
lint cmake cmake-lint "with the Debian package cmake-format" \
  cmake-lint --suppress-decorations --config-files="$root/tests/lint/cmake-lint.py"
eslint=$root/build/node/node_modules/.bin/eslint
lint javascript "$eslint" "from npm: ./course lint installs it into build/node" \
  "$eslint" --no-eslintrc --no-ignore --config "$root/tests/lint/eslint.json" --
exit "$status"
