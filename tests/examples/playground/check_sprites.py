#!/usr/bin/env python3
"""The playground's sprites in examples/playground/data/ are what tools/gen_sprites.py makes.

    check_sprites.py SOURCE_DIR
"""
import filecmp
import os
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    data = os.path.join(root, "examples", "playground", "data")
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, os.path.join(root, "tools", "gen_sprites.py"), out], check=True)
        made = sorted(os.listdir(out))
        stale = [name for name in made if not filecmp.cmp(os.path.join(out, name), os.path.join(data, name), False)]
    if stale:
        print("check_sprites: FAILED: %s differ from tools/gen_sprites.py; run it: python3 tools/gen_sprites.py %s"
              % (", ".join(stale), os.path.relpath(data, root)))
        return 1
    print("check_sprites: %s as the generator makes them" % ", ".join(made))
    return 0


if __name__ == "__main__":
    sys.exit(main())
