#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what the desktop finds there: the two
# programs (and that they run from there), the desktop entry (desktop-file-validate), the project
# file type (its glob and its magic rule, read back through Qt), the icons and the manual pages.
# Nothing else may be installed.
# Usage: install_test.sh BUILD_DIR INSTALL_PROBE VERSION SOURCE_DIR "ICON_SIZES" [PYTHON [import]]
# With PYTHON the Python module is installed too, into the site-packages under the prefix; with
# "import" it is imported from there and reads the example.
set -euo pipefail
build=$1 probe=$2 version=$3 source=$4 sizes=${5//;/ }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# The tools come with scripts/setup.sh; their absence is a broken machine, not a reason to pass.
for tool in desktop-file-validate update-desktop-database update-mime-database xmllint gzip groff; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
# A DESTDIR from the caller's environment would send the files elsewhere.
env -u DESTDIR "${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >"$work/install.log" \
  || { cat "$work/install.log" >&2; echo "FAIL: cmake --install failed" >&2; exit 1; }

# Exactly these files, so that a stray install rule (a test program, a static library) shows.
expected=(
  bin/vantrel
  bin/vantrel-cli
  share/applications/vantrel.desktop
  share/doc/vantrel/copyright
  share/icons/hicolor/scalable/apps/vantrel.svg
  share/man/man1/vantrel-cli.1.gz
  share/man/man1/vantrel.1.gz
  share/mime/packages/vantrel.xml
)
for size in $sizes; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/vantrel.png")
done
python=${6:-}
if [ -n "$python" ]; then
  site=$("$python" "$source/src/python/site_dir.py" "$prefix")
  suffix=$("$python" -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
  expected+=("${site#"$(realpath "$prefix")"/}/vantrel$suffix")
fi
printf '%s\n' "${expected[@]}" | LC_ALL=C sort >"$work/expected"
(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) >"$work/found"
if ! diff -u "$work/expected" "$work/found" >"$work/diff"; then
  fail "the installed files differ from the expected list (- missing, + unexpected):"
  sed -n '3,$p' "$work/diff" | grep '^[-+]' >&2 || true
fi

if [ "${7:-}" = import ]; then
  got=$(cd "$work" && PYTHONPATH=$site "$python" -c "import vantrel
print(len(vantrel.load('$source/examples/coastal-town.pathway').tipping_years()))" 2>&1) \
    || fail "the installed Python module does not load the example: $got"
fi

# The programs run from the prefix.
for program in vantrel vantrel-cli; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
  got=$("$prefix/bin/$program" --version 2>&1) || fail "$program --version exited with $?"
  [ "$got" = "$program $version" ] || fail "$program --version said \"$got\""
done
"$prefix/bin/vantrel-cli" info "$source/examples/coastal-town.pathway" >/dev/null \
  || fail "the installed vantrel-cli cannot read the coastal-town example"

# The desktop entry: valid, naming the installed program, icon and file type.
desktop=$prefix/share/applications/vantrel.desktop
if [ -f "$desktop" ]; then
  # Hints are advice; warnings and errors are faults.
  valid=0
  report=$(desktop-file-validate "$desktop" 2>&1) || valid=$?
  if [ "$valid" -ne 0 ] || grep -Eq 'error|warning' <<<"$report"; then
    fail "desktop-file-validate: $report"
  fi
  entry() { sed -n "s/^$1=//p" "$desktop"; }
  [ "$(entry Exec)" = "vantrel %f" ] || fail "Exec is \"$(entry Exec)\""
  [ -x "$prefix/bin/$(entry TryExec)" ] || fail "TryExec names no installed program"
  [ "$(entry Icon)" = vantrel ] || fail "Icon is \"$(entry Icon)\""
  [ "$(entry MimeType)" = "application/x-vantrel-pathway;" ] \
    || fail "MimeType is \"$(entry MimeType)\""
  # The desktop's own index of which entry opens which type.
  update-desktop-database "$prefix/share/applications" \
    || fail "update-desktop-database failed"
  grep -qx 'application/x-vantrel-pathway=vantrel.desktop;' \
    "$prefix/share/applications/mimeinfo.cache" 2>/dev/null \
    || fail "update-desktop-database does not offer vantrel.desktop for .pathway files"
fi

# The file type: well formed, accepted by update-mime-database, and recognised by Qt (which
# reads the same cache as the desktop) by name and by content.
mime_package=$prefix/share/mime/packages/vantrel.xml
if [ -f "$mime_package" ]; then
  xmllint --noout "$mime_package" || fail "xmllint rejects the mime package"
  # With the prefix on the search path, as a desktop using it has it; otherwise the tool adds a
  # note that it is not.
  report=$(XDG_DATA_DIRS=$prefix/share:/usr/share update-mime-database "$prefix/share/mime" 2>&1) \
    || fail "update-mime-database failed: $report"
  [ -z "$report" ] || fail "update-mime-database: $report"
  [ -f "$prefix/share/mime/application/x-vantrel-pathway.xml" ] \
    || fail "update-mime-database made no entry for application/x-vantrel-pathway"

  mkdir -p "$work/home" "$work/files"
  mime() {
    XDG_DATA_HOME=$work/home XDG_DATA_DIRS=$prefix/share:/usr/local/share:/usr/share \
      "$probe" "$1" "$2"
  }
  type=application/x-vantrel-pathway
  : >"$work/files/empty.pathway"
  [ "$(mime mime-name "$work/files/empty.pathway")" = $type ] \
    || fail "a name ending in .pathway is not $type"
  cp "$source/examples/coastal-town.pathway" "$work/files/coastal-town"
  cp "$source/examples/river-delta-timebased.pathway" "$work/files/river-delta"
  cp "$source/tests/data/cli/old-version.pathway" "$work/files/older-build"
  for f in coastal-town river-delta older-build; do
    got=$(mime mime-content "$work/files/$f")
    [ "$got" = $type ] || fail "the content of $f is taken for $got, not $type"
  done
  # Other XML, and text that merely mentions the section, stay what they are.
  cp "$source/tests/data/cli/not-a-project.pathway" "$work/files/picture"
  printf 'Notes: the <pathways> section comes second.\n' >"$work/files/notes"
  for f in picture notes; do
    got=$(mime mime-content "$work/files/$f")
    [ "$got" != $type ] || fail "$f is taken for a Vantrel project"
  done
fi

# The icons: each PNG of the size its folder says, the scalable one a readable drawing.
for size in $sizes; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/vantrel.png
  [ -f "$png" ] || continue
  got=$("$probe" image "$png") || fail "$png is not a readable PNG"
  [ "$got" = "${size}x${size}" ] || fail "$png is $got"
done
svg=$prefix/share/icons/hicolor/scalable/apps/vantrel.svg
[ ! -f "$svg" ] || "$probe" image "$svg" >/dev/null || fail "the scalable icon is no readable SVG"

# The manual pages: compressed, and read by groff without a warning.
for page in vantrel vantrel-cli; do
  gz=$prefix/share/man/man1/$page.1.gz
  [ -f "$gz" ] || continue
  gzip -t "$gz" || fail "$gz is no gzip file"
  report=$(gzip -dc "$gz" | groff -man -ww -z 2>&1) || fail "groff failed on $page.1"
  [ -z "$report" ] || fail "groff on $page.1: $report"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures installation checks failed" >&2
  exit 1
fi
echo "The installed tree holds the programs, the desktop entry, the file type, the icons and the manual pages."
