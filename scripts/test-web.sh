#!/usr/bin/env bash
# The browser build and its check: installs what is missing (scripts/install-web-deps.sh),
# runs the unit tests and the headless scripts built for wasm under Node (preset web-tests),
# builds the game with emscripten (preset web) and its zip, then plays it in headless Chromium
# against the headless pages of the Linux build (build/default, built here if missing).
#   --figures   also print the page's CPU share at rest and while dragging
# WEB_CHECK_CONSOLE=1 prints the page's console lines as the check runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-web-deps.sh
if [ ! -x build/default/src/trn6 ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target trn6 -j 2
fi
cmake --preset web-tests >/dev/null
cmake --build --preset web-tests -j 2
ctest --preset web-tests
cmake --preset web >/dev/null
# The example program builds for the browser too.
cmake --build --preset web --target trn6 trn6_web_zip playground -j 2
node tests/web/web_check.mjs build/web/web build/default/src/trn6 "$@"
