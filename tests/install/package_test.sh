#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with cpack into a temporary folder and checks its control fields
# (name, version, section, dependencies read from the shared libraries), its contents, and that
# the programs unpacked from it run.
# Usage: package_test.sh BUILD_DIR VERSION [PYTHON_MODULE_FILE_NAME]
set -euo pipefail
build=$1 version=$2 module=${3:-}

for tool in "${CPACK:-cpack}" dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; echo "FAIL: cpack -G DEB failed" >&2; exit 1; }
debs=("$work"/out/vantrel_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: cpack made no vantrel_*.deb" >&2; ls "$work/out" >&2; exit 1; }
deb=${debs[0]}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vantrel ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version-1" ] || fail "Version is \"$(field Version)\""
[ "$(field Section)" = science ] || fail "Section is \"$(field Section)\""
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
long=$(field Description | awk 'length > 79')
[ -z "$long" ] || fail "Description lines longer than 79 characters: $long"
depends=$(field Depends)
depend_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
# From dpkg-shlibdeps: the C library and Qt's libraries, each with a version; the windowing
# plugin is named by hand.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libqt6charts6 \
  libpugixml1v5 qt6-qpa-plugins; do
  grep -qxF "$package" <<<"$depend_names" || fail "Depends lacks $package: $depends"
done

dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | LC_ALL=C sort >"$work/contents"
for f in usr/bin/vantrel usr/bin/vantrel-cli usr/share/applications/vantrel.desktop \
  usr/share/mime/packages/vantrel.xml usr/share/icons/hicolor/scalable/apps/vantrel.svg \
  usr/share/icons/hicolor/48x48/apps/vantrel.png usr/share/man/man1/vantrel.1.gz \
  usr/share/man/man1/vantrel-cli.1.gz usr/share/doc/vantrel/copyright \
  usr/share/doc/vantrel/changelog.Debian.gz; do
  grep -qx "\./$f" "$work/contents" || fail "the package lacks /$f"
done
# The Python module, where Debian's python3 finds it, and the interpreter it was built for.
if [ -n "$module" ]; then
  grep -qx "\./usr/lib/python3/dist-packages/$module" "$work/contents" \
    || fail "the package lacks /usr/lib/python3/dist-packages/$module"
  grep -qxF python3 <<<"$depend_names" || fail "Depends lacks python3: $depends"
fi

dpkg-deb -x "$deb" "$work/root"
for program in vantrel vantrel-cli; do
  got=$("$work/root/usr/bin/$program" --version 2>&1) || fail "$program from the package failed"
  [ "$got" = "$program $version" ] || fail "$program --version from the package said \"$got\""
done

if [ "$failures" -ne 0 ]; then
  echo "$failures package checks failed" >&2
  exit 1
fi
echo "$(basename "$deb"): Depends: $depends"
