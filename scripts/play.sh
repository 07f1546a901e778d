#!/usr/bin/env bash
# Installs what playing needs and is missing (the build tools and the game's libraries, none of
# the test tools), builds the game and its tools on all of the machine's cores (preset "play", in
# build/play) and starts it in a window. Extra arguments go to the game (-f full screen,
# -w windowed, --scale N a window N times 640 x 300).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --play
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)"
exec ./build/play/src/trn6 "$@"
