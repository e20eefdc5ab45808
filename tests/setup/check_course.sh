#!/usr/bin/env bash
# ./course on machines made up for it: apt-get, dpkg-query, sudo, id and cmake are stand-ins that
# write down how they were called, so each case checks what ./course installed, how, and what it
# ran, without installing anything. Usage: check_course.sh <course root> <work folder>
# [<a build's programs.txt>] (with it, the programs ./course lists are also held to the build's).
# Each stand-in's script is in single quotes: it expands its variables when it runs.
# shellcheck disable=SC2016
set -euo pipefail
root=$1
work=$2
programs_txt=${3:-}
rm -rf "$work"
mkdir -p "$work/tools" "$work/stand-ins"
failures=0

# The few real tools ./course uses besides the stand-ins; and the real CMake, which reads the
# targets' settings (cmake -P, which the stand-in passes on to it).
for tool in bash env sort cut sed grep dirname readlink cat tr mkdir chmod cmp cp rm nproc mktemp awk flock setsid; do
  ln -s "$(command -v "$tool")" "$work/tools/$tool"
done
real_cmake=$(command -v cmake)
mkdir -p "$work/real"
ln -s "$real_cmake" "$work/real/cmake"

# The stand-ins. $WORK/installed lists the packages the made-up machine has; apt-get install adds
# to it, or installs nothing when a package is named in $UNAVAILABLE; sudo refuses when $REFUSE
# is set, and what it runs is written down as run through sudo.
stand_in() {
  printf '#!/bin/bash\n%s\n' "$2" >"$work/stand-ins/$1"
  chmod +x "$work/stand-ins/$1"
}
# It says what dpkg says as it installs (on both streams, as the real one does), which ./course
# shows only when installing fails.
stand_in apt-get 'echo "${THROUGH_SUDO:+sudo }apt-get $*" >>"$WORK/log"
[[ $1 == install ]] || exit 0
for p; do [[ " ${UNAVAILABLE:-} " != *" $p "* ]] || { echo "E: Unable to locate package $p" >&2; exit 100; }; done
for p; do [[ $p == -* || $p == install ]] || { echo "$p" >>"$WORK/installed"; echo "Unpacking $p ..."; echo "debconf: delaying package configuration" >&2; }; done'
# dpkg-query -W -f=<format> <packages...>: the line of each installed package, as the format
# "${Package} ${Status}" gives it; each call is counted in $WORK/queries.
stand_in dpkg-query 'echo "dpkg-query $*" >>"$WORK/queries"
status=0
for p; do
  [[ $p != -* ]] || continue
  if grep -qx -- "$p" "$WORK/installed"; then echo "$p install ok installed"
  else echo "dpkg-query: no packages found matching $p" >&2; status=1; fi
done
exit "$status"'
stand_in sudo '[[ $1 != -v ]] || echo "sudo -v" >>"$WORK/log"
[[ -z ${REFUSE:-} ]] || { echo "sudo: 3 incorrect password attempts" >&2; exit 1; }
[[ $1 != -v ]] || exit 0
THROUGH_SUDO=yes exec "$@"'
stand_in id 'echo "${USER_ID:-0}"'
stand_in node 'exit 0'
stand_in npm 'echo "npm $*" >>"$WORK/log"
[[ -z ${NPM_FAILS:-} ]] || { echo "npm ERR! network request failed"; exit 1; }
mkdir -p build/node/node_modules/playwright-core build/node/node_modules/eslint
: >build/node/node_modules/playwright-core/package.json
: >build/node/node_modules/eslint/package.json'
stand_in cmake '[[ $1 != -P ]] || exec "$REAL_CMAKE" "$@"
[[ $1 != --version ]] || { echo "cmake version ${CMAKE_VERSION:-3.25.1}"; exit 0; }
[[ -f CMakePresets.json ]] || { echo "CMake Error: Could not read presets from $PWD" >&2; exit 1; }
echo "cmake $*" >>"$WORK/log"
# Configuring a preset (in a copy of the course, see ./course run below) makes its build folder,
# build/<preset> or the one after -B.
if [[ $1 == --preset && -n ${MAKES_BUILDS:-} ]]; then
  folder=build/$2
  [[ ${3:-} != -B ]] || folder=$4
  mkdir -p "$folder"
  printf "%s\n" Velmora op-calc >"$folder/programs.txt"
  printf "%s\n" op-calc >"$folder/walks.txt"
  for script in run flash; do
    # A board is given the port to write to, if there is one.
    printf "#!/bin/bash\necho \"$folder/$script \$*\${COURSE_FLASH_PORT:+ (the port: \$COURSE_FLASH_PORT)}\" >>\"\$WORK/log\"\n" >"$folder/$script"
    chmod +x "$folder/$script"
  done
fi
# Building the walks makes their pages.
if [[ $1 == --build && " $* " == *" --target walks "* && -n ${MAKES_BUILDS:-} ]]; then
  mkdir -p "build/$3/walks"
  : >"build/$3/walks/index.html"
fi
echo "what cmake $* says"
[[ " $* " != *" ${CMAKE_FAILS:-none} "* ]] || exit 8'

# machine <name> <stand-ins> <packages it has>: a made-up machine, used by the runs after it.
machine=""
machine() {
  machine="$work/$1"
  mkdir -p "$machine/bin"
  for tool in $2; do ln -s "$work/stand-ins/$tool" "$machine/bin/$tool"; done
  # shellcheck disable=SC2086 # one package a word
  printf '%s\n' $3 >"$machine/installed"
}

# run <exit status> <log> <standard error> [<variable>=<value>...] -- <arguments of ./course>
# On the current machine; the log and standard error must be exactly these, and standard output
# too when $stdout is set (for that run only), with each time it reports ("2.3 s") as "N s". With
# $side_by_side set (for that run only), the log's lines are compared in sorted order, as
# commands run side by side come in any order. Standard input is $input, or /dev/null. It starts
# in the folder of the course's script, as a student at its root does, or in $from (for that run
# only). Each run
# asks the package database at most once (each question took a noticeable part of a second).
stdout="unset"
side_by_side=""
input=/dev/null
from=""
run() {
  local status=$1 log=$2 stderr=$3 got=0 problems=() ran
  shift 3
  local environment=()
  while [[ $1 != -- ]]; do environment+=("$1"); shift; done
  shift
  : >"$machine/log"
  : >"$machine/queries"
  local course=${COURSE:-$root/course}
  (cd "${from:-$(dirname "$course")}" &&
    env -i PATH="$machine/bin:$work/tools" WORK="$machine" REAL_CMAKE="$real_cmake" "${environment[@]}" \
      bash "$course" "$@") <"$input" >"$machine/stdout" 2>"$machine/stderr" || got=$?
  from=
  [[ $got == "$status" ]] || problems+=("its exit status was $got, not $status")
  ran=$(cat "$machine/log")
  if [[ -n $side_by_side ]]; then
    ran=$(sort <<<"$ran")
    log=$(sort <<<"$log")
    side_by_side=""
  fi
  [[ $ran == "$log" ]] ||
    problems+=("it ran:" "$(cat "$machine/log")" "instead of:" "$log")
  (($(wc -l <"$machine/queries") <= 1)) ||
    problems+=("it asked the package database more than once:" "$(cat "$machine/queries")")
  [[ $(cat "$machine/stderr") == "$stderr" ]] ||
    problems+=("it said:" "$(cat "$machine/stderr")" "instead of:" "$stderr")
  if [[ $stdout != unset ]]; then
    [[ $(sed -E 's/[0-9]+\.[0-9] s$/N s/' "$machine/stdout") == "$stdout" ]] ||
      problems+=("it printed:" "$(cat "$machine/stdout")" "instead of:" "$stdout")
    stdout="unset"
  fi
  if ((${#problems[@]})); then
    printf 'FAILED: ./course %s on %s\n' "$*" "${machine##*/}"
    printf '%s\n' "${problems[@]}" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    printf 'ok: ./course %s on %s\n' "$*" "${machine##*/}"
  fi
}

debian="apt-get dpkg-query id cmake"
# The course's targets, one folder with a target.cmake each, as ./course finds them: this
# machine's own, then the others by name; which of them are boards to flash, and which have memory
# walks, as their target.cmake says (cmake/print-facts.cmake).
others=()
flash_boards=()
for folder in "$root"/targets/*/; do
  folder=${folder%/}
  [[ -f $folder/target.cmake && ${folder##*/} != default ]] || continue
  others+=("${folder##*/}")
  [[ ! -f $folder/flash-packages ]] || flash_boards+=("${folder##*/}")
done
targets=(default "${others[@]}")
walk_targets=()
no_walks=()
for target in "${others[@]}"; do
  if cmake -P "$root/cmake/print-facts.cmake" "$target" | grep -q -P '^[^\t]+\t(COURSE_NO_DEBUGGER|COURSE_NO_WALKS)\t'; then
    no_walks+=("$target")
  else
    walk_targets+=("$target")
  fi
done
# The targets the cases below use: a board to run on, one that cannot be flashed, one with walks
# and one without (where every target has walks, a name that is no target stands in for it).
board=${flash_boards[0]}
unflashable=""
for target in "${others[@]}"; do
  [[ " ${flash_boards[*]} " == *" $target "* ]] || { unflashable=$target; break; }
done
or_list() { printf '%s, ' "$@" | sed 's/, $//; s/\(.*\), /\1 or /'; }
install="apt-get install -y -qq --no-install-recommends"
# What ./course says a command needs, asked on a machine of the real tools alone (which has no
# node of its own), and the real CMake for the targets' settings.
packages() { env -i PATH="$work/tools:$work/real" bash "$root/course" packages "$@"; }
test_packages=$(packages test)
tour_packages="cmake g++ gdb ninja-build"
all_but() { grep -vx -e "${1// /\\|}" <<<"$test_packages" || true; }

# Nothing to install: nothing is, and the command runs.
machine ready "$debian" "$test_packages"
run 0 "cmake --workflow --preset test" "" -- test

# Through a link in another folder (a student's ~/bin/course): the course is found all the same.
machine through-a-link "$debian" "$test_packages"
ln -s "$root/course" "$machine/course"
COURSE="$machine/course" run 0 "cmake --workflow --preset test" "" -- test

# As root: exactly what is missing, then the command; a second run installs nothing.
tour_steps="cmake --preset course
cmake --build --preset course
cmake --build --preset tour"
machine fresh "$debian" "ninja-build g++"
run 0 "apt-get update -qq
$install cmake gdb
$tour_steps" "" -- tour
run 0 "$tour_steps" "" -- tour

# The tour's first line is the tour's: what configuring and building say is shown only when
# they fail, and then no later step runs.
stdout="what cmake --build --preset tour says"
run 0 "$tour_steps" "" -- tour
stdout=""
run 8 "cmake --preset course
cmake --build --preset course" "what cmake --build --preset course says" \
  "CMAKE_FAILS=--build --preset course" -- tour

# A student's machine: through sudo, which asks for the password once, before anything.
machine student "$debian sudo" "$(all_but "valgrind chromium")"
run 0 "sudo -v
sudo apt-get update -qq
sudo $install chromium valgrind
cmake --workflow --preset test" "" USER_ID=1000 -- test

# Installing refused, or impossible (no sudo; not Debian): one line for each missing tool.
missing_lines="course: cmake is missing: it comes with the Debian package cmake
course: gdb is missing: it comes with the Debian package gdb
course: install them, then run ./course again: sudo apt-get install cmake gdb"
machine refused "$debian sudo" "ninja-build g++"
run 1 "sudo -v" "sudo: 3 incorrect password attempts
$missing_lines" USER_ID=1000 REFUSE=yes -- tour
machine no-sudo "$debian" "ninja-build g++"
run 1 "" "$missing_lines" USER_ID=1000 -- tour
machine elsewhere "id cmake" ""
run 1 "" "course: g++ is missing: it comes with the Debian package g++
course: gdb is missing: it comes with the Debian package gdb
course: ninja is missing: it comes with the Debian package ninja-build
course: install them, then run ./course again: sudo apt-get install g++ gdb ninja-build" -- tour

# A test tool that cannot be had leaves out only its tests, and says so; in CI it fails.
machine no-chromium "$debian" "$(all_but "valgrind chromium")"
skipped="course: chromium is missing (Debian package chromium): skipped: the memory walks' pages opened in a browser"
run 0 "apt-get update -qq
$install chromium valgrind
$install chromium
$install valgrind
cmake --workflow --preset test" "$skipped
$skipped" UNAVAILABLE=chromium -- test
machine no-chromium-in-ci "$debian" "$(all_but "chromium")"
run 1 "apt-get update -qq
$install chromium
$install chromium" "E: Unable to locate package chromium
course: chromium is missing: it comes with the Debian package chromium
course: install them, then run ./course again: sudo apt-get install chromium" \
  UNAVAILABLE=chromium CI=true -- test

# A step that fails ends the command with its status, and no later step runs.
machine failing "$debian" "$test_packages
$(packages test-clang)"
run 8 "cmake --workflow --preset test-clang" "" CMAKE_FAILS=test-clang -- test-clang
run 8 "cmake --workflow --preset test" "" CMAKE_FAILS=test -- test

# made_up_course <folder>: a copy of ./course with the targets, and two lessons of its own, whose
# folders need quotes in a shell, as the course's do: what ./course finds without a build.
made_up_course() {
  mkdir -p "$1/Lesson one" "$1/Lesson (2) & it's"
  cp -r "$root/course" "$root/CMakePresets.json" "$root/cmake" "$root/targets" "$1/"
  printf '%s\n' 'course_lesson("Lesson one")' "course_lesson(\"Lesson (2) & it's\")" >"$1/CMakeLists.txt"
  echo 'course_program(Velmora)' >"$1/Lesson one/CMakeLists.txt"
  echo 'course_program(op-calc)' >"$1/Lesson (2) & it's/CMakeLists.txt"
}
target_list="default (this PC, when none is given), $(or_list "${others[@]}")"

# ./course run: the target's tools only, a build folder of its own without the tests the first
# time, then the program built and run; a second time, the folder is there. In a copy of the
# course, whose build folders are its own.
machine runs "$debian" "$tour_packages"
made_up_course "$machine/course"
COURSE="$machine/course/course" run 0 "apt-get update -qq
$install $(packages "run-$board" | grep -vx -e "${tour_packages// /\\|}" | tr '\n' ' ' | sed 's/ $//')
cmake --preset $board -DBUILD_TESTING=OFF
cmake --build --preset $board --target op-calc
build/$board/run op-calc" "" MAKES_BUILDS=yes -- run op-calc "$board"
COURSE="$machine/course/course" run 0 "cmake --build --preset $board --target op-calc
build/$board/run op-calc" "" -- run op-calc "$board"
COURSE="$machine/course/course" run 0 "cmake --preset default -DBUILD_TESTING=OFF
cmake --build --preset default --target Velmora
build/default/run Velmora" "" MAKES_BUILDS=yes -- run Velmora
COURSE="$machine/course/course" run 1 "" "course: no program 'nothing': the programs are Velmora op-calc " \
  -- run nothing "$board"
COURSE="$machine/course/course" run 1 "" "course: no target 'mars': choose $(or_list "${targets[@]}")" \
  -- run op-calc mars
# Alone, it says what to choose from, before anything is installed or built.
COURSE="$machine/course/course" run 1 "" "course: usage: ./course run <program> [<target>]
  the programs, in course order: Velmora op-calc
  the targets: $target_list" -- run
# ./course watch: alone, what to choose from, and a target that is none, before anything is
# installed or built.
COURSE="$machine/course/course" run 1 "" "course: usage: ./course watch <program> [<target>...]
  the programs, in course order: Velmora op-calc
  the targets: $target_list" -- watch
COURSE="$machine/course/course" run 1 "" "course: no target 'mars': choose $(or_list "${targets[@]}")" \
  -- watch op-calc mars

# ./course flash: the board's tools and the tool that writes its flash, a build folder of its own
# with the plain console and without the tests, the program built, then written by the build's
# flash script, with the port if one is given; a second time, the folder is there. Only a real
# board.
for board in "${flash_boards[@]}"; do
  machine "flashes-$board" "$debian" "$tour_packages"
  made_up_course "$machine/course"
  # The first flash installs the board's tools and the flash tool as quietly as ./course installs
  # anything: its one line, and nothing of what apt-get and dpkg say.
  stdout="course: installing $(bash "$root/course" packages "flash-$board" | grep -vx -e "${tour_packages// /\\|}" | tr '\n' ' ' | sed 's/ $//')"
  COURSE="$machine/course/course" run 0 "apt-get update -qq
$install $(bash "$root/course" packages "flash-$board" | grep -vx -e "${tour_packages// /\\|}" | tr '\n' ' ' | sed 's/ $//')
cmake --preset $board -B build/$board-flash -DCOURSE_PLAIN_CONSOLE=ON -DBUILD_TESTING=OFF
cmake --build build/$board-flash --target op-calc
build/$board-flash/flash op-calc" "" MAKES_BUILDS=yes -- flash op-calc "$board"
done
COURSE="$machine/course/course" run 0 "cmake --build build/$board-flash --target op-calc
build/$board-flash/flash op-calc (the port: /dev/ttyUSB0)" "" -- flash op-calc "$board" /dev/ttyUSB0
COURSE="$machine/course/course" run 1 "" "course: no board '$unflashable' to flash: choose $(or_list "${flash_boards[@]}")" \
  -- flash op-calc "$unflashable"
COURSE="$machine/course/course" run 1 "" "course: no program 'nothing': the programs are Velmora op-calc " \
  -- flash nothing "$board"
COURSE="$machine/course/course" run 1 "" "course: usage: ./course flash <program> <board> [<port>]
  the programs, in course order: Velmora op-calc
  the boards: $(or_list "${flash_boards[@]}")" -- flash op-calc

# The browser tests' playwright-core: installed by npm into build/node before the tests, once;
# without the registry it is left out like a missing package, and in CI that fails. A node and
# npm of its own (not Debian's packages) serve.
machine npm "$debian node npm" "$(all_but "nodejs npm")"
mkdir -p "$machine/course/tests/walks"
cp -r "$root/course" "$root/CMakePresets.json" "$root/cmake" "$root/targets" "$machine/course/"
cp "$root"/tests/walks/package{,-lock}.json "$machine/course/tests/walks/"
npm_ci="npm ci --prefix build/node --no-audit --no-fund --ignore-scripts"
COURSE="$machine/course/course" run 0 "$npm_ci
cmake --workflow --preset test" "" -- test
COURSE="$machine/course/course" run 0 "cmake --workflow --preset test-sanitize" "" -- test-sanitize
rm -rf "$machine/course/build"
no_npm="course: npm could not install playwright-core and eslint: skipped: the memory walks' pages opened in a browser, and the JavaScript files' lint"
COURSE="$machine/course/course" run 0 "$npm_ci
cmake --workflow --preset test" "npm ERR! network request failed
$no_npm
$no_npm" NPM_FAILS=yes -- test
COURSE="$machine/course/course" run 1 "$npm_ci" "npm ERR! network request failed
course: npm could not install playwright-core and eslint, which CI's browser tests and lint need" NPM_FAILS=yes CI=true -- test

# ./course walks: every target with walks, or the targets named, configured and walked side by
# side (each build with its share of the cores), then their pages; then where the pages are.
machine walks "$debian" "$(packages walks)"
mkdir -p "$machine/course"
cp -r "$root/course" "$root/CMakePresets.json" "$root/cmake" "$root/targets" "$machine/course/"
# (./course walks them in the order it lists them: the others, this PC's last.)
walk_targets+=(default)
share() { echo $(((3 * $(nproc) + $1 - 1) / $1)); }
jobs=$(share ${#walk_targets[@]})
walked="" traced="" paged=""
for target in "${walk_targets[@]}"; do
  walked+="cmake --preset $target -DBUILD_TESTING=OFF"$'\n'
  traced+="cmake --build --preset $target --target walk-traces --parallel $jobs"$'\n'
  paged+="cmake --build --preset $target --target walks --parallel $jobs"$'\n'
done
walked+="$traced$paged"
stdout="$(for target in "${walk_targets[@]}"; do
  echo "course: walking through the memory lessons on $target"
done)
course: the memory walks are in build/default/walks/: open build/default/walks/index.html in a browser
course: ${#walk_targets[@]} target(s) walked in N s"
side_by_side=yes
COURSE="$machine/course/course" run 0 "${walked%$'\n'}" "" MAKES_BUILDS=yes -- walks
# ... every page only after every walk: a page takes in the other builds' walks.
[[ $(grep -n -- '--target walks ' "$machine/log" | head -1 | cut -d: -f1) -gt \
  $(grep -n -- '--target walk-traces ' "$machine/log" | tail -1 | cut -d: -f1) ]] ||
  { echo "FAILED: ./course walks made a page before every walk was made"; failures=$((failures + 1)); }
stdout="course: walking through the memory lessons on default
course: the memory walks are in build/default/walks/: open build/default/walks/index.html in a browser
course: 1 target(s) walked in N s"
COURSE="$machine/course/course" run 0 "cmake --build --preset default --target walk-traces --parallel $(share 1)
cmake --build --preset default --target walks --parallel $(share 1)" "" -- walks default
walker=${walk_targets[0]}
rm -rf "$machine/course/build/$walker"
COURSE="$machine/course/course" run 1 "cmake --preset $walker -DBUILD_TESTING=OFF" \
  "course: no build/$walker/walks.txt: configuring $walker made no list of its walks" MAKES_BUILDS= -- walks "$walker"
# A build folder that an older version of the course configured, without the list of its walks,
# is configured again, as it is (its tests kept).
mkdir -p "$machine/course/build/$walker"
printf "%s\n" op-calc >"$machine/course/build/$walker/programs.txt"
: >"$machine/course/build/$walker/CMakeCache.txt"
stdout="course: walking through the memory lessons on $walker
course: the memory walks are in build/$walker/walks/: open build/$walker/walks/index.html in a browser
course: 1 target(s) walked in N s"
COURSE="$machine/course/course" run 0 "cmake --preset $walker
cmake --build --preset $walker --target walk-traces --parallel $(share 1)
cmake --build --preset $walker --target walks --parallel $(share 1)" "" MAKES_BUILDS=yes -- walks "$walker"
rm -rf "$machine/course/build/$walker"
# (A target without walks, or, where every target has them, a name that is no target's.)
no_walker=${no_walks[0]:-no-such-target}
COURSE="$machine/course/course" run 1 "" "course: no memory walks on '$no_walker': choose $(or_list "${walk_targets[@]}")" \
  -- walks "$no_walker"

# ./course walk: one program's walk, on this PC or the targets named, with the lesson's own
# input, the file given or standard input where that is a file or a pipe; a build that fails
# leaves no page of the program as it was, and ends with what the build said.
walk_steps() { # <target> <status of the first build>
  echo "cmake --build --preset $1 --target walk-trace-op-calc --parallel $(share 1)"
  [[ -n ${2:-} ]] || echo "cmake --build --preset $1 --target walk-op-calc --parallel $(share 1)"
}
choice=$machine/course/build/default/walks/input/op-calc.choice
stdout="course: the walk of op-calc on default is in build/default/walks/op-calc.html
course: walked in N s"
COURSE="$machine/course/course" run 0 "$(walk_steps default)" "" -- walk op-calc
[[ ! -s $choice ]] || { echo "FAILED: ./course walk op-calc chose an input of its own: $(cat "$choice")"; failures=$((failures + 1)); }
printf '7,3\n0\n' >"$machine/my session.txt"
COURSE="$machine/course/course" run 0 "$(walk_steps default)" "" -- walk op-calc --input "$machine/my session.txt"
if [[ $(cat "$choice") != "my session.txt" ]] || ! cmp -s "$machine/my session.txt" "${choice%.choice}.given"; then
  echo "FAILED: ./course walk op-calc --input did not give the walk that input"
  failures=$((failures + 1))
fi
input="$machine/my session.txt"
COURSE="$machine/course/course" run 0 "$(walk_steps default)" "" -- walk op-calc
input=/dev/null
[[ $(cat "$choice") == "standard input" ]] ||
  { echo "FAILED: ./course walk op-calc < file did not give the walk standard input"; failures=$((failures + 1)); }
mkdir -p "$machine/course/build/default/walks"
: >"$machine/course/build/default/walks/op-calc.html"
COURSE="$machine/course/course" run 1 "$(walk_steps default fails)" "course: removed build/default/walks/op-calc.html, which showed op-calc as it was before
course: op-calc could not be walked on default:
what cmake --build --preset default --target walk-trace-op-calc --parallel $(share 1) says" \
  CMAKE_FAILS=walk-trace-op-calc -- walk op-calc
[[ ! -e $machine/course/build/default/walks/op-calc.html ]] ||
  { echo "FAILED: ./course walk left the old page of a walk that failed"; failures=$((failures + 1)); }
side_by_side=yes
# (The first of them has no build folder since the case above: it is configured first.)
COURSE="$machine/course/course" run 0 "$({ echo "cmake --preset $walker -DBUILD_TESTING=OFF"; walk_steps "$walker"; walk_steps default; } | sed "s/--parallel $(share 1)/--parallel $(share 2)/")" "" \
  MAKES_BUILDS=yes -- walk op-calc "$walker" default
# From a lesson's folder, or from outside the course, the page's path is said as the student
# reaches it from there.
mkdir -p "$machine/course/Lesson (2) & it's/Sources"
stdout="course: the walk of op-calc on default is in ../../build/default/walks/op-calc.html
course: walked in N s"
from="$machine/course/Lesson (2) & it's/Sources"
COURSE="$machine/course/course" run 0 "$(walk_steps default)" "" -- walk op-calc
stdout="course: the walk of op-calc on default is in $machine/course/build/default/walks/op-calc.html
course: walked in N s"
from=$machine
COURSE="$machine/course/course" run 0 "$(walk_steps default)" "" -- walk op-calc
stdout="course: walking through the memory lessons on default
course: the memory walks are in ../build/default/walks/: open ../build/default/walks/index.html in a browser
course: 1 target(s) walked in N s"
from="$machine/course/Lesson (2) & it's"
COURSE="$machine/course/course" run 0 "cmake --build --preset default --target walk-traces --parallel $(share 1)
cmake --build --preset default --target walks --parallel $(share 1)" "" MAKES_BUILDS=yes -- walks default
COURSE="$machine/course/course" run 1 "" "course: no memory walk of 'nothing': the walks are op-calc " \
  -- walk nothing
COURSE="$machine/course/course" run 1 "" "course: no memory walks on 'mars': choose $(or_list "${walk_targets[@]}")" \
  -- walk op-calc mars
COURSE="$machine/course/course" run 1 "" "course: no file to read as the input: $machine/none.txt" \
  -- walk op-calc --input "$machine/none.txt"
COURSE="$machine/course/course" run 1 "" "course: usage: ./course walk <program> [<target>...] [--input <file>], the targets one of $(or_list "${walk_targets[@]}")" \
  -- walk

# A CMake too old for the presets, and a command that does not exist.
machine old-cmake "$debian" "$tour_packages"
run 1 "" "course: CMake 3.18 is too old: the presets need CMake 3.25 or newer (Debian 12's cmake)" \
  CMAKE_VERSION=3.18.4 -- tour
run 1 "" "course: no command 'tests' (usage: ./course tour|test-container|test|test-clang|$(printf 'test-%s|' "${others[@]}")test-sanitize|bench, ./course walks [<target>...], ./course walk <program> [<target>...] [--input <file>], ./course watch <program> [<target>...], ./course run <program> [<target>], ./course flash <program> <board> [<port>], ./course codeblocks <program> [<target>], ./course lint [<file>...], ./course install|packages <command>..., or ./course suites)" -- tests

# The course itself: the programs ./course run lists before anything is built are the ones a
# build makes (its programs.txt), in the same order.
if [[ -n ${programs_txt:-} ]]; then
  listed=$(env -i PATH="$work/tools" bash "$root/course" run 2>&1 | sed -n 's/^  the programs, in course order: //p' || true)
  built=$(tr '\n' ' ' <"$programs_txt" | sed 's/ $//')
  if [[ $listed == "$built" ]]; then
    echo "ok: ./course run lists the programs of the build: $listed"
  else
    printf 'FAILED: ./course run lists the programs\n    %s\nwhere the build makes\n    %s\n' "$listed" "$built"
    failures=$((failures + 1))
  fi
fi

if ((failures)); then
  echo "check_course.sh: $failures of the runs of ./course above went wrong"
  exit 1
fi
