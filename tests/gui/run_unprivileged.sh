#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs test functions of a Qt test program as an ordinary user: what a folder's permissions
# refuse, the superuser is never refused, so as root the program is run as "nobody".
# Usage: run_unprivileged.sh PROGRAM [TEST-FUNCTION...]
set -euo pipefail
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi
command -v setpriv >/dev/null || { echo "setpriv (util-linux) is missing; run scripts/setup.sh" >&2; exit 1; }
uid=$(id -u nobody) gid=$(id -g nobody)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The checkout may lie where that user cannot reach (under /root, say): the program is copied.
cp "$program" "$work/"
# So may the sanitizers' suppression files: each one named is copied and the option rewritten.
for var in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  value=${!var-}
  [ -n "$value" ] || continue
  rewritten=
  IFS=: read -ra options <<<"$value"
  for option in "${options[@]}"; do
    if [[ $option == suppressions=* ]]; then
      file=${option#suppressions=}
      copy="$work/$var.supp"
      cp "$file" "$copy"
      option="suppressions=$copy"
    fi
    rewritten=${rewritten:+$rewritten:}$option
  done
  export "$var=$rewritten"
done
chown -R "$uid:$gid" "$work"
chmod 700 "$work"
cd "$work"
setpriv --reuid="$uid" --regid="$gid" --clear-groups \
  env HOME="$work" TMPDIR="$work" XDG_RUNTIME_DIR="$work" "$work/$(basename "$program")" "$@"
