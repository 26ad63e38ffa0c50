#!/usr/bin/env python3
"""Prints png_encode_bench's figures as a table, one per picture: each
candidate's median time (real and CPU) and their ratios to Qt's writer's,
the file's size, and the size's ratio to the corpus file's and to Qt's file.
Every candidate is single-threaded, so on a loaded machine the CPU times
compare the work more steadily than the real ones.

    python3 bench/display/encode/png_encode_table.py png.json

png.json is the benchmark's --benchmark_format=json output, run with
--benchmark_repetitions (medians) or without (single runs)."""
import json
import re
import sys
from collections import defaultdict

FIRST = ["sorvane", "qt_save", "libpng_decode_original"]


def order(candidate):
    """The three yardsticks first, then the alternatives by name and level."""
    if candidate in FIRST:
        return (0, FIRST.index(candidate), "", 0)
    m = re.fullmatch(r"(.*)/(\d+)", candidate)
    return (1, 0, m.group(1), int(m.group(2))) if m else (1, 0, candidate, 0)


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
        print(f"{'candidate':26} {'real ms':>8} {'vs Qt':>6} {'cpu ms':>8} {'vs Qt':>6} "
              f"{'bytes':>9} {'vs orig':>8} {'vs Qt':>6}")
        nan = float("nan")
        for candidate in sorted(candidates, key=order):
            b = candidates[candidate]
            real = b["real_time"] / qt["real_time"] if qt else nan
            cpu = b["cpu_time"] / qt["cpu_time"] if qt else nan
            size = b["bytes"] / qt["bytes"] if qt else nan
            print(f"{candidate:26} {b['real_time']:8.1f} {real:6.2f} {b['cpu_time']:8.1f} "
                  f"{cpu:6.2f} {b['bytes']:9.0f} {b['vs_original']:8.3f} {size:6.3f}")


if __name__ == "__main__":
    main(sys.argv[1])
