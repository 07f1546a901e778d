#!/usr/bin/env python3
"""CPU use of the game in a real window (Xvfb) while nothing happens: the title screen, then
a game with the first customer's armpit and the brush at rest on it. The figure is the process's user plus
system time from /proc over a few seconds of wall time, as a share of one core.

usage: idle_cpu.py PROGRAM [SECONDS] [RUNS]
Prints one line per run and state and the median of each. Pin it to one CPU with taskset
for figures that compare across runs. Exit code 77 when Xvfb or xdotool is missing.
"""
import os
import shutil
import statistics
import subprocess
import sys
import time

SKIP = 77
WARM_UP = 1.5  # seconds after the window shows or a key is pressed


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.time() + 15
    while not number.endswith(b"\n") and time.time() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number.decode().strip()


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rpartition(")")[2].split()
    # utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def share(pid, seconds):
    before, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - before) / (time.monotonic() - start)


def one_run(program, env, seconds):
    game = subprocess.Popen([program, "-w"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.time() + 30
        window = ""
        while not window and time.time() < deadline:
            window = subprocess.run(["xdotool", "search", "--name", "^TRN6$"], env=env, capture_output=True,
                                    text=True).stdout.split()
            window = window[0] if window else ""
            time.sleep(0.2)
        if not window:
            sys.exit("no window appeared")
        time.sleep(WARM_UP)
        title = share(game.pid, seconds)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=False)
        # Keys and buttons are held over a few fixed steps (50 ms each), as a person's are.
        subprocess.run(["xdotool", "keydown", "--window", window, "p"], env=env, check=False)
        time.sleep(0.3)
        subprocess.run(["xdotool", "keyup", "--window", window, "p"], env=env, check=False)
        time.sleep(WARM_UP)
        # A click takes the customer's request away: the armpit with the brush at rest on it.
        subprocess.run(["xdotool", "mousemove", "--window", window, "100", "60", "mousedown", "1"], env=env,
                       check=False)
        time.sleep(0.3)
        subprocess.run(["xdotool", "mouseup", "1"], env=env, check=False)
        time.sleep(WARM_UP)
        playing = share(game.pid, seconds)
        return title, playing
    finally:
        game.terminate()
        try:
            game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            game.kill()


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if not (shutil.which("Xvfb") and shutil.which("xdotool")):
        print("idle_cpu: Xvfb and xdotool are needed (scripts/install-deps.sh)")
        return SKIP
    program = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5.0
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    titles, plays = [], []
    try:
        for run in range(runs):
            title, playing = one_run(program, env, seconds)
            titles.append(title)
            plays.append(playing)
            print("run %d: title screen %.1f %% of a core, playing %.1f %%" % (run + 1, 100 * title, 100 * playing),
                  flush=True)
    finally:
        server.terminate()
        server.wait()
    print("median of %d runs of %.0f s: title screen %.1f %%, playing %.1f %%" %
          (runs, seconds, 100 * statistics.median(titles), 100 * statistics.median(plays)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
