# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared pieces of the module's tests: the command-line tool to compare with, the example
projects and random projects written by the module itself."""
import csv
import io
import os
import pathlib
import random
import subprocess

import pytest

import vantrel

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = sorted((ROOT / "examples").glob("*.pathway"))


def run_cli(*args):
    """Runs vantrel-cli and returns its standard output; a failure shows its message."""
    done = subprocess.run([os.environ["VANTREL_CLI"], *map(str, args)], capture_output=True,
                          text=True, check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout


def read_csv(path_or_text, is_text=False):
    text = path_or_text if is_text else pathlib.Path(path_or_text).read_text(encoding="utf-8-sig")
    return list(csv.reader(io.StringIO(text)))


def random_project(seed, kind):
    """A project of 8 to 40 elements with random tipping points, costs, lead times, links and
    scenarios (condition based) or tipping-time columns (time based), built through the module's
    checked operations."""
    rng = random.Random(seed)
    if kind == "condition":
        p = vantrel.new("condition", begin_year=rng.randint(1990, 2040))
        begin, end = p.begin_year, p.end_year
        for s in range(rng.randint(1, 3)):
            values = {begin: 0.0}
            year, value = begin, 0.0
            while year < end - 10:
                year += rng.randint(5, 30)
                value += rng.uniform(0.0, 40.0)
                values[min(year, end)] = round(value, 3)
            p.add_scenario(f"Scenario {s}", values, color=f"#{rng.randrange(1 << 24):06x}",
                           discount_rate=rng.choice([0.0, 2.5, 4.0]),
                           growth_rate=rng.choice([0.0, 1.0]))
    else:
        p = vantrel.new("time")
        for c in range(rng.randint(0, 2)):
            p.add_time_column(f"Column {c + 1}")
    columns = len(p.time_columns) if kind == "time" else 0
    # An action tips no earlier than the current situation it follows.
    # (a time-based project's add dialog takes the first tipping year).
    current = p.elements[0]
    lowest = current.tipping_years[0] if kind == "time" else current.tipping_point
    ids = [p.elements[0].id]
    actions = []
    for i in range(rng.randint(8, 40)):
        if actions and rng.random() < 0.5:
            first = rng.choice(ids[1:] or actions)
            second = rng.choice(actions)
            if first == second:
                continue
            new = p.add_pathway(first, second, kind=rng.choice(["combine", "sequence"]),
                                transfer_costs=rng.uniform(0, 50), lead_time=rng.randint(0, 30))
        else:
            new = p.add_action(f"Action {i} «{seed}»", tipping_point=round(rng.uniform(lowest, lowest + 120), 2),
                               initial_costs=rng.uniform(0, 1000),
                               recurrent_costs=rng.uniform(0, 20),
                               lead_time=rng.randint(0, 30))
            actions.append(new)
        ids.append(new)
        if kind == "time":
            p.set_element(new, tipping_years=[rng.randint(0, 110) for _ in range(columns)])
        p.set_element(new, co_benefits=rng.uniform(0, 10), dimmed=rng.random() < 0.1)
    return p


@pytest.fixture(scope="session")
def random_files(tmp_path_factory):
    """Six random projects saved as files, three of each kind."""
    folder = tmp_path_factory.mktemp("random")
    files = []
    for seed in range(6):
        path = folder / f"random-{seed}.pathway"
        random_project(seed, "condition" if seed % 2 == 0 else "time").save(path)
        files.append(path)
    return files


@pytest.fixture(scope="session")
def project_files(random_files):
    return EXAMPLES + random_files
