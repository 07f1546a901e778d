#!/usr/bin/env python3
"""The speed goals as ratios: each benchmark against the floor measured in the same program.

Runs bench_play_frame and bench_mixer from a build folder, pinned to one CPU, with repeated
and interleaved runs, and prints the median CPU time of each against its floor:

    python3 bench/ratios.py build/default [CPU]

Give it an otherwise idle machine: another busy process on the same core moves the figures.
"""
import json
import os
import subprocess
import sys

# (program, measured benchmark, floor benchmark, goal as the largest ratio)
GOALS = [
    ("bench_play_frame", "BM_PlayFrame", "BM_PageClearAndCopy", 1.5),
    ("bench_mixer", "BM_MixOneSecond16Voices", "BM_ReferenceNearestSample16Voices", 1.5),
]
REPETITIONS = 15


def medians(program, names, cpu):
    """Median CPU time of each named benchmark, in the benchmark's own unit."""
    pattern = "^(" + "|".join(names) + ")$"
    command = ["taskset", "-c", str(cpu), program, "--benchmark_filter=" + pattern,
               "--benchmark_repetitions=%d" % REPETITIONS, "--benchmark_min_time=0.2",
               "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"]
    result = subprocess.run(command, capture_output=True, text=True, check=True)
    found = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            found[entry["run_name"]] = (entry["cpu_time"], entry["time_unit"])
    missing = [n for n in names if n not in found]
    if missing:
        sys.exit("%s has no benchmark %s" % (program, ", ".join(missing)))
    return found


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: ratios.py BUILD_FOLDER [CPU]  (e.g. build/default 1)")
    folder = os.path.join(sys.argv[1], "bench")
    cpu = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    met = True
    for program, measured, floor, goal in GOALS:
        path = os.path.join(folder, program)
        if not os.access(path, os.X_OK):
            sys.exit("%s is not built: cmake --build %s --target %s" % (path, sys.argv[1], program))
        print("%s: running %d repetitions on CPU %d..." % (program, REPETITIONS, cpu), flush=True)
        times = medians(path, [measured, floor], cpu)
        (value, unit), (base, _) = times[measured], times[floor]
        ratio = value / base
        met = met and ratio <= goal
        print("  %s %.3g %s / %s %.3g %s = %.2fx (goal <= %.1fx: %s)" %
              (measured, value, unit, floor, base, unit, ratio, goal, "met" if ratio <= goal else "NOT met"))
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
