#!/usr/bin/env python3
"""The layer check on small trees: it passes a tree that keeps its table and names each kind
of fault (an include against the table, a cycle in the table, a platform header outside the
platform layer, a folder without a row)."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes.py")
TABLE = ("platform:\nplatform/sdl: platform\nplatform/headless: platform\ncore: platform\napp: core platform\n"
         "examples: app core\n")
GOOD = {
    "src/platform/Clock.h": "#include <cstdint>\n",
    "src/platform/sdl/SdlClock.cpp": '#include <SDL.h>\n#include "platform/Clock.h"\n',
    "src/core/Log.cpp": '#include "core/Log.h"\n#include "platform/Clock.h"\n',
    "src/core/Log.h": "",
    "src/app/App.cpp": '#include "core/Log.h"\n#include "Local.inc"\n',
    "examples/demo/main.cpp": '#include "app/App.h"\n#include "core/Log.h"\n#include "DemoApp.h"\n',
}
CASES = [
    # (what is changed, the text the check must print)
    ({"src/core/Log.cpp": '#include "app/App.h"\n'}, "core may not include app/App.h"),
    ({"src/platform/Clock.h": '#include "core/Log.h"\n'}, "platform may not include core/Log.h"),
    ({"src/app/App.cpp": "#include <SDL.h>\n"}, "<SDL.h> is a platform header"),
    ({"src/app/App.cpp": "#include <unistd.h>\n"}, "<unistd.h> is a platform header"),
    ({"src/gui/Frame.cpp": ""}, "the folder gui has no row"),
    ({"src/layers.txt": TABLE.replace("core: platform", "core: platform app")}, "the layers form a cycle"),
    ({"src/layers.txt": TABLE + "app: core\n"}, "app is listed twice"),
    # A program of examples/ sees the public headers only: no backend, no headless control.
    ({"examples/demo/main.cpp": '#include "platform/sdl/SdlClock.h"\n'},
     "examples may not include platform/sdl/SdlClock.h"),
    ({"examples/demo/main.cpp": '#include "platform/headless/HeadlessControls.h"\n'},
     "examples may not include platform/headless/HeadlessControls.h"),
    ({"examples/demo/main.cpp": "#include <SDL.h>\n"}, "<SDL.h> is a platform header"),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in {"src/layers.txt": TABLE, **files}.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        result = subprocess.run([sys.executable, CHECK, root, "src", "examples"], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


def main():
    failures = []
    code, out = run(GOOD)
    if code != 0:
        failures.append(f"a tree that keeps its table was refused:\n{out}")
    for change, expected in CASES:
        code, out = run({**GOOD, **change})
        if code == 0 or expected not in out:
            failures.append(f"{change}: expected a refusal naming '{expected}', got exit {code}:\n{out}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
