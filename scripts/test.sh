#!/usr/bin/env bash
# Installs what is missing, then builds and runs every check that CI runs:
#   1. formatting of the sources (clang-format, the committed .clang-format);
#   2. the test suite, warnings as errors (a run that finds no test fails);
#   3. the test suite again under AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. the project-reader fuzzer for a bounded time (VANTREL_FUZZ_SECONDS, default 60).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
# The setup step installs Chromium, so the web map's browser tests run here and never skip.
export VANTREL_REQUIRE_BROWSER=1
jobs=$(nproc 2>/dev/null || echo 2)

echo "== Formatting"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h'
else
  find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 -r clang-format --dry-run -Werror

echo "== Tests"
"$root/scripts/build.sh" "$root/build-ci" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_WERROR=ON
ctest --test-dir "$root/build-ci" --output-on-failure --no-tests=error -j "$jobs"

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVANTREL_WERROR=ON \
  -DVANTREL_SANITIZE=ON -DVANTREL_BENCH=OFF
# The sanitizers look for memory faults; 20 of the view-consistency test's random sequences
# exercise every page and command, as its 200 do in the plain run, at a tenth of the time.
VANTREL_CONSISTENCY_SEQUENCES=20 \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:suppressions="$root/scripts/asan.supp" \
LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure --no-tests=error -j "$jobs"

echo "== Fuzzing the project reader"
"$root/scripts/fuzz.sh" "${VANTREL_FUZZ_SECONDS:-60}"
