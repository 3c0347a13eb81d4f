#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keeps a manual page in step with its program's --help: every command or option that --help
# lists (a line indented by two spaces, up to the gap before its explanation) must head an entry
# of the page, and the page must name the project's version and read without a groff warning.
# Usage: check_manpage.sh PAGE VERSION PROGRAM
set -euo pipefail
page=$1 version=$2 program=$3

command -v groff >/dev/null || { echo "FAIL: groff is missing; run scripts/setup.sh" >&2; exit 1; }
status=0
report=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$report" ]; then
  echo "FAIL: groff warns about $page: $report" >&2
  status=1
fi
if ! grep -Eq "^\.TH .* \"Vantrel $version\"" "$page"; then
  echo "FAIL: the .TH line of $page does not name Vantrel $version" >&2
  status=1
fi

help=$("$program" --help)
entries=$(sed -n 's/^  \([^ ].*\)$/\1/p' <<<"$help" | sed 's/  .*//')
[ -n "$entries" ] || { echo "FAIL: $program --help lists nothing" >&2; exit 1; }
# Plain text with the lines trimmed; a wide line keeps each entry's heading on one line.
rendered=$(groff -man -Tascii -P-c -P-b -P-u -rLL=200n "$page" 2>/dev/null | sed 's/^ *//')
missing=$(awk 'NR == FNR { lines[NR] = $0; n = NR; next }
  {
    found = 0
    for (i = 1; i <= n; i++) {
      l = lines[i]
      if (l == $0 || (index(l, $0 " ") == 1)) { found = 1; break }
    }
    if (!found) print
  }' <(printf '%s\n' "$rendered") <(printf '%s\n' "$entries"))
if [ -n "$missing" ]; then
  echo "FAIL: $page has no entry for these lines of $program --help:" >&2
  sed 's/^/  /' <<<"$missing" >&2
  status=1
fi
[ "$status" -ne 0 ] || echo "$page matches $program --help ($(wc -l <<<"$entries") entries)."
exit "$status"
