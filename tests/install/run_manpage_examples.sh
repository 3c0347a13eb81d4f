#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every command of a manual page's EXAMPLES section as a reader would type it, in a
# temporary folder that holds the example projects, and fails on the first that does not exit 0.
# The commands are taken from the page as groff renders it, so what is run is what is read.
# Usage: run_manpage_examples.sh PAGE PROGRAM EXAMPLES_DIR
set -euo pipefail
page=$1 program=$2 examples=$3
name=$(basename "$program")

command -v groff >/dev/null || { echo "FAIL: groff is missing; run scripts/setup.sh" >&2; exit 1; }
rendered=$(groff -man -Tascii -P-c -P-b -P-u -rLL=200n "$page" 2>/dev/null)
commands=$(sed -n '/^EXAMPLES$/,/^[A-Z][A-Z ]*$/p' <<<"$rendered" | sed -n "s/^ *\($name .*\)$/\1/p")
[ -n "$commands" ] || { echo "FAIL: $page shows no example of $name" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$examples"/*.pathway "$work/"
mkdir "$work/bin"
ln -s "$program" "$work/bin/$name"
cd "$work"
count=0
while IFS= read -r line; do
  count=$((count + 1))
  status=0
  PATH="$work/bin:$PATH" bash -c "$line" >"$work/out" 2>&1 </dev/null || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL: the example '$line' of $page exits $status:" >&2
    sed 's/^/  /' "$work/out" >&2
    exit 1
  fi
done <<<"$commands"
echo "$count examples of $page ran as written."
