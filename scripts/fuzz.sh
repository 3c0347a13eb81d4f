#!/usr/bin/env bash
# Builds the project reader's fuzz target (clang, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs it for SECONDS (default 60) on the examples and fixtures, with the format's dictionary
# and inputs of at most 4 KiB: long enough for every section of a small project, short enough to
# keep the rate up (a 15-minute run passes 10 million executions). Fails on any finding.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
CC=clang CXX=clang++ "$root/scripts/build.sh" "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTREL_FUZZ=ON -DVANTREL_SANITIZE=ON
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/build-fuzz/fuzz/fuzz_project_reader" -max_total_time="${1:-60}" \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict="$root/fuzz/pathway.dict" -max_len=4096 \
  "$work" "$root/examples" "$root/tests/data" "$root/tests/data/cli" 2>&1 | tail -n 15
echo "Fuzzing found no fault."
