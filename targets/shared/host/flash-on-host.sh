# shellcheck shell=sh
# flash-on-host.sh: sourced by the boards' flash scripts (flash-uno, flash-stlink).
# In the course's dev container (COURSE_DEV_CONTAINER, which devcontainer.json sets) a board on a
# USB port of the host is there only when the container was given it (docs/flashing.md, "From
# the dev container"). Without it, flash_on_host <what is missing> <image> <command...> says so in one line,
# with the command that writes the image from the host, the image named as the host sees it (the
# build folder lies in the course's folder, which the host has as COURSE_HOST_FOLDER and the
# container as COURSE_CONTAINER_FOLDER), and fails.
in_dev_container() {
  [ "${COURSE_DEV_CONTAINER:-}" = true ]
}
flash_on_host() {
  missing=$1
  image=$2
  shift 2
  course=$(cd "$(dirname "$0")/../.." && pwd -P)
  shared=$(cd "${COURSE_CONTAINER_FOLDER:-/nonexistent}" 2>/dev/null && pwd -P) || shared=""
  image=$(cd "$(dirname "$image")" && pwd -P)/$(basename "$image")
  host=${COURSE_HOST_FOLDER:-}
  if [ -n "$host" ] && [ "$course" = "$shared" ] && [ "${image#"$course"/}" != "$image" ]; then
    inside=${image#"$course"/}
    case $host in
      # A Windows host's folder (C:\Users\...) takes its own separator.
      */*) image=${host%/}/$inside ;;
      *\\*) image=${host%\\}\\$(printf '%s' "$inside" | tr / '\134') ;;
      *) image=$host/$inside ;;
    esac
  fi
  command=""
  for word; do
    case $word in
      *"<image>"*) word=${word%%"<image>"*}$image${word#*"<image>"} ;;
    esac
    case $word in
      *[[:space:]\"]* | "") word="\"$word\"" ;;
    esac
    command="$command${command:+ }$word"
  done
  printf '%s\n' "${0##*/}: this container has $missing of the host: write $image from the host instead: $command" >&2
  exit 1
}
