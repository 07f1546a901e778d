#!/usr/bin/env python3
"""Start-up of the headless program to its first frame: a script that draws one frame and
quits, run again and again. Prints the median and minimum wall time and the median CPU time
(user plus system, from the child's rusage).

usage: startup.py PROGRAM [RUNS]
Pin it to one CPU with taskset for figures that compare across runs.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "one-frame.script")
        with open(script, "w") as f:
            f.write("frames 1\nquit\n")
        walls, cpus = [], []
        for _ in range(runs):
            start = time.perf_counter()
            child = subprocess.Popen([program, "--headless", "--script", script], stdout=subprocess.DEVNULL)
            _, status, usage = os.wait4(child.pid, 0)
            walls.append(time.perf_counter() - start)
            cpus.append(usage.ru_utime + usage.ru_stime)
            if status != 0:
                sys.exit("the program failed (status %d)" % status)
    ms = lambda s: 1000 * s
    print("headless start to the first frame, %d runs: wall median %.1f ms (min %.1f ms), CPU median %.1f ms "
          "(min %.1f ms)" % (runs, ms(statistics.median(walls)), ms(min(walls)), ms(statistics.median(cpus)),
                             ms(min(cpus))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
