#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Loading a 2,000-element project and computing its tipping years from Python, beside the same
work in C++ (bench_python_baseline), in one run. Prints both times and their ratio and fails when
Python takes more than 1.2 times as long.

Each side runs in five fresh processes, taking turns, and the fastest time of each side counts:
on a shared machine one process can run slower than the next for reasons of its own, which
would otherwise decide the ratio.

    python3 bench/bench_python.py BUILD_FOLDER
"""
import json
import pathlib
import subprocess
import sys
import tempfile

LIMIT = 1.2
ROUNDS = 5

# Run by a fresh interpreter: the fastest of 30 loads with their tipping years, in ms.
PYTHON_SIDE = """
import sys, time
sys.path.insert(0, sys.argv[1])
import vantrel
best = float("inf")
for _ in range(33):
    start = time.perf_counter()
    p = vantrel.load(sys.argv[2])
    rows = p.tipping_years()
    best = min(best, time.perf_counter() - start)
    assert len(rows) == 2000 * len(p.time_columns)
print(best * 1000)
"""


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build-dev").resolve()
    module = build / "src" / "python"
    baseline = build / "bench" / "bench_python_baseline"
    with tempfile.TemporaryDirectory() as folder:
        project = pathlib.Path(folder) / "generated-2000.pathway"
        subprocess.run([baseline, project, "--write", "2000"], check=True)
        cpp, python = float("inf"), float("inf")
        for _ in range(ROUNDS):
            done = subprocess.run([baseline, project, "--benchmark_format=json",
                                   "--benchmark_repetitions=10", "--benchmark_min_time=0.1"],
                                  check=True, capture_output=True, text=True)
            runs = [b for b in json.loads(done.stdout)["benchmarks"]
                    if b.get("run_type") == "iteration"]
            cpp = min(cpp, min(b["real_time"] for b in runs))  # milliseconds
            done = subprocess.run([sys.executable, "-c", PYTHON_SIDE, str(module), str(project)],
                                  check=True, capture_output=True, text=True)
            python = min(python, float(done.stdout))
    ratio = python / cpp
    print(f"load + tipping years of 2,000 elements: C++ {cpp:.2f} ms, Python {python:.2f} ms, "
          f"ratio {ratio:.2f} (limit {LIMIT})")
    return 0 if ratio <= LIMIT else 1


if __name__ == "__main__":
    sys.exit(main())
