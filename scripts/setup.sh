#!/usr/bin/env bash
# Installs every Debian package that building and testing Vantrel needs, and
# nothing when all of them are already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang libclang-rt-14-dev clang-format
  libpugixml-dev
  qt6-base-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libemf-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core locales-all
  # Installing and packaging: the desktop entry, file type and manual page checks, and the
  # dependencies of the Debian package (dpkg-shlibdeps).
  desktop-file-utils shared-mime-info libxml2-utils groff-base gzip dpkg-dev
  # Reading exported PDFs back in the tests.
  poppler-utils
  # The vantrel Python module and its tests.
  pybind11-dev python3-dev python3-pytest
  # Opening the interactive web map in a real browser in the tests and the screenshot script.
  chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
