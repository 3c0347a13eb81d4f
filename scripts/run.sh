#!/usr/bin/env bash
# Installs what is missing, builds Vantrel and opens the bundled coastal-town example.
# Without a display the example's map is rendered to a PNG instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF

# The Python module, for the python3 on the PATH (the one it was built for): into that
# interpreter's site-packages, or the user's own when those cannot be written.
if [ -d "$root/build/src/python" ] && command -v python3 >/dev/null; then
  prefix=$(python3 -c 'import sys; print(sys.prefix)')
  site=$(python3 "$root/src/python/site_dir.py" "$prefix")
  probe=$site
  while [ ! -e "$probe" ]; do probe=$(dirname "$probe"); done
  [ -w "$probe" ] || prefix=$(python3 -m site --user-base)
  cmake --install "$root/build" --component python --prefix "$prefix" >/dev/null
  echo "The vantrel Python module is installed for $(command -v python3): python3 -c 'import vantrel'"
fi

example="$root/examples/coastal-town.pathway"
gui="$root/build/src/gui/vantrel"
cli="$root/build/src/cli/vantrel-cli"

if [ -x "$gui" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$gui" "$example"
fi

[ -x "$gui" ] && echo "No display found: rendering the example's map instead of opening the window."
if "$cli" --help | grep -q '^  render '; then
  out="$root/build/coastal-town.png"
  QT_QPA_PLATFORM=offscreen "$cli" render "$example" --out "$out"
  echo "The map of $example is in $out"
else
  "$cli" info "$example"
fi
