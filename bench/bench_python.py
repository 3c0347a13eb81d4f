#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Loading a 2,000-element project and computing its tipping years from Python, beside the same
work in C++ (bench_python_baseline), in one run. Prints both times and their ratio and fails when
Python takes more than 1.2 times as long.

    python3 bench/bench_python.py BUILD_FOLDER
"""
import json
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

LIMIT = 1.2


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build-dev").resolve()
    sys.path.insert(0, str(build / "src" / "python"))
    import vantrel  # noqa: E402  (found in the build folder)

    baseline = build / "bench" / "bench_python_baseline"
    with tempfile.TemporaryDirectory() as folder:
        project = pathlib.Path(folder) / "generated-2000.pathway"
        subprocess.run([baseline, project, "--write", "2000"], check=True)
        done = subprocess.run([baseline, project, "--benchmark_format=json",
                               "--benchmark_repetitions=10", "--benchmark_min_time=0.2"],
                              check=True, capture_output=True, text=True)
        runs = [b for b in json.loads(done.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
        cpp = statistics.median(b["real_time"] for b in runs)  # milliseconds

        def once():
            start = time.perf_counter()
            p = vantrel.load(project)
            rows = p.tipping_years()
            elapsed = time.perf_counter() - start
            assert len(rows) == 2000 * len(p.time_columns)
            return elapsed * 1000

        for _ in range(3):
            once()
        python = statistics.median(once() for _ in range(30))
    ratio = python / cpp
    print(f"load + tipping years of 2,000 elements: C++ {cpp:.2f} ms, Python {python:.2f} ms, "
          f"ratio {ratio:.2f} (limit {LIMIT})")
    return 0 if ratio <= LIMIT else 1


if __name__ == "__main__":
    sys.exit(main())
