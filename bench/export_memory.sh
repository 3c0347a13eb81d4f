#!/usr/bin/env bash
# Peak memory of the map's SVG and PDF exports and the action table's CSV export of a generated
# project (200,000 elements unless told otherwise), beyond what loading the project takes, as a
# ratio to the size of the file written. The exports stream to the file, so the ratio stays
# small however large the project; the target for the SVG is at most 1.5.
# Usage: bench/export_memory.sh BUILD_FOLDER [ELEMENTS]
set -euo pipefail
build=$(cd "${1:-build-dev}" && pwd)
elements=${2:-200000}
cli=$build/src/cli/vantrel-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

"$build/bench/bench_python_baseline" "$work/generated.pathway" --write "$elements"

# Peak resident memory of a command, in KiB.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

# Loading the project and writing its tipping years line by line holds little beyond it.
loaded=$(peak "$cli" tipping-years "$work/generated.pathway")
echo "elements: $elements; loaded project: $((loaded / 1024)) MiB peak"
status=0
for export in "render:map.svg" "render:map.pdf" "export table:table.csv"; do
  command=${export%%:*}
  file=$work/${export#*:}
  # shellcheck disable=SC2086 # the command's words
  used=$(peak "$cli" $command "$work/generated.pathway" --out "$file")
  size=$(stat -c %s "$file")
  beyond=$(( (used - loaded) * 1024 ))
  ratio=$(awk -v b="$beyond" -v s="$size" 'BEGIN { printf "%.2f", (b < 0 ? 0 : b) / s }')
  echo "${export#*:}: $((size / 1048576)) MiB written, $((used / 1024)) MiB peak, ratio $ratio"
  if [ "${export#*:}" = map.svg ] && awk -v r="$ratio" 'BEGIN { exit !(r > 1.5) }'; then
    echo "The SVG export holds more than 1.5 times its file beyond the project." >&2
    status=1
  fi
done
exit "$status"
