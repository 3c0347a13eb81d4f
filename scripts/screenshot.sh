#!/usr/bin/env bash
# Takes docs/screenshot.png: the main window on the bundled condition-based example with one
# pathway selected, so the handles, the highlighted chain and the properties show; the pictures
# of every screen that docs/guide.md shows, in docs/guide/; and the example's web map in
# headless Chromium, an element clicked and pointed at, in docs/guide/webmap.png. Renders on Qt's offscreen
# platform, so it needs no display. Usage: scripts/screenshot.sh [BUILD-FOLDER]
#
# The screenshot tool lives with the GUI tests, so the folder is configured with tests on and only
# that tool is built. Without a folder it uses build-ci, the folder of scripts/test.sh, with the
# same options; scripts/run.sh's folder "build" has tests off and is left alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
if [ $# -gt 0 ]; then
  build=$1
  options=(-DVANTREL_TESTS=ON)
else
  build=$root/build-ci
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_WERROR=ON -DVANTREL_TESTS=ON)
fi
cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" --target vantrel_screenshot vantrel-cli web_map_screenshot -j "$(nproc 2>/dev/null || echo 2)"
shot() {
  QT_QPA_PLATFORM=offscreen "$build/tests/gui/vantrel_screenshot" \
    "$root/examples/coastal-town.pathway" "$@"
  echo "Wrote $1"
}
shot "$root/docs/screenshot.png" "Dikes with floating homes"
mkdir -p "$root/docs/guide"
for screen in map table split scenarios scorecard costs cbdetail benefits monitoring decisions; do
  shot "$root/docs/guide/$screen.png" "Dikes with floating homes" "$screen"
done
page=$(mktemp --suffix=.html)
trap 'rm -f "$page"' EXIT
"$build/src/cli/vantrel-cli" render "$root/examples/coastal-town.pathway" --out "$page"
# List position 4 is the pathway "Dikes, then barrier".
"$build/tools/web_map_screenshot" "$page" "$root/docs/guide/webmap.png" 4
echo "Wrote $root/docs/guide/webmap.png"
