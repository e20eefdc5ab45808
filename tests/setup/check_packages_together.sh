#!/usr/bin/env bash
# Every target's packages, and every suite's, install together, as CI installs them in one apt-get
# run: a target whose packages remove another's (a Linux cross compiler removes g++-multilib,
# which the x86-32 target needs) would break the other's build on a machine that has both.
# apt-get only simulates the install here (-s), which it does for any user.
# Usage: check_packages_together.sh <course root>
set -euo pipefail
root=$1
if ! command -v apt-get >/dev/null; then
  echo "not run: there is no apt-get here to ask"
  exit 0
fi
mapfile -t suites < <(bash "$root/course" suites)
# And ./course flash's tools for each real board (a target with a flash-packages file).
for list in "$root"/targets/*/flash-packages; do
  [[ ! -f $list ]] || suites+=("flash-$(basename "$(dirname "$list")")")
done
mapfile -t packages < <(bash "$root/course" packages tour "${suites[@]}")
if ! plan=$(apt-get -s install --no-install-recommends "${packages[@]}" 2>&1); then
  printf '%s\n' "$plan" | tail -n 20
  echo "check_packages_together.sh: apt-get cannot install the packages of every suite together" >&2
  exit 1
fi
removed=$(grep '^Remv ' <<<"$plan" || true)
if [[ -n $removed ]]; then
  printf '%s\n' "$removed"
  echo "check_packages_together.sh: installing every suite's packages together removes the packages above" >&2
  exit 1
fi
echo "the packages of ${#suites[@]} suites and flash commands install together: ${packages[*]}"
