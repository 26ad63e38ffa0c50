#!/usr/bin/env python3
"""Prints png_encode_bench's figures as a table, one per picture: each
candidate's median time (real and CPU), its ratio to Qt's writer's median,
the file's size, and the size's ratio to the corpus file's and to Qt's file.

    python3 bench/display/encode/png_encode_table.py png.json

png.json is the benchmark's --benchmark_format=json output, run with
--benchmark_repetitions (medians) or without (single runs)."""
import json
import sys
from collections import defaultdict


def main(path):
    with open(path) as f:
        report = json.load(f)
    rows = defaultdict(dict)  # picture -> candidate -> figures
    for b in report["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"]).removesuffix("/real_time")
        picture, _, candidate = name.partition("/")
        rows[picture][candidate] = b
    for picture, candidates in rows.items():
        qt = candidates.get("qt_save")
        print(f"\n{picture}")
        print(f"{'candidate':32} {'real ms':>9} {'cpu ms':>9} {'vs Qt':>6} {'bytes':>10} "
              f"{'vs orig':>8} {'vs Qt':>6}")
        for candidate, b in candidates.items():
            vs_qt_time = b["real_time"] / qt["real_time"] if qt else float("nan")
            vs_qt_size = b["bytes"] / qt["bytes"] if qt else float("nan")
            print(f"{candidate:32} {b['real_time']:9.1f} {b['cpu_time']:9.1f} {vs_qt_time:6.2f} "
                  f"{b['bytes']:10.0f} {b['vs_original']:8.3f} {vs_qt_size:6.3f}")


if __name__ == "__main__":
    main(sys.argv[1])
