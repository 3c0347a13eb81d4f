#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sweeps the tipping point of one action over 100 values and writes every element's tipping
year under every scenario, for each value, as CSV.

    python3 sweep_tipping_point.py examples/coastal-town.pathway 3 0.2 2.2 sweep.csv

With pandas, the file reads as a table to pivot or plot:

    df = pandas.read_csv("sweep.csv")
    df[df.id == 3].pivot(index="tipping_point", columns="name", values="tipping_year")
"""
import argparse
import csv

import vantrel


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("project", help="the .pathway file")
    parser.add_argument("element", type=int, help="ID of the action whose tipping point varies")
    parser.add_argument("low", type=float, help="first tipping point")
    parser.add_argument("high", type=float, help="last tipping point")
    parser.add_argument("out", help="the CSV file to write")
    parser.add_argument("--count", type=int, default=100, help="how many values (100)")
    args = parser.parse_args()

    project = vantrel.load(args.project)
    step = (args.high - args.low) / (args.count - 1) if args.count > 1 else 0.0
    fields = ["tipping_point", "id", "caption", "column", "name", "tipping_year"]
    with open(args.out, "w", newline="", encoding="utf-8") as out:
        writer = csv.DictWriter(out, fieldnames=fields)
        writer.writeheader()
        for i in range(args.count):
            value = args.low + i * step
            # A checked step, as typing the value into the action table; undo keeps the
            # history short.
            project.set_element(args.element, tipping_point=value)
            for row in project.tipping_years():
                writer.writerow({"tipping_point": repr(value), **row})
            project.undo()


if __name__ == "__main__":
    main()
