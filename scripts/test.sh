#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the ASan+UBSan build (clang, with
# the fuzz targets, each run briefly over its corpus), the normal build (with the headless
# end-to-end scripts and the real-window test under Xvfb), the plain CMake build and the Debian
# package as a user gets them (scripts/package-test.sh), the audio mixer's thread under
# ThreadSanitizer, the Windows build under Wine and the browser build in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh  # both lists: what playing needs and the test tools
status=0
for preset in asan default; do
  echo "=== $preset build ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j 2
  echo "=== $preset tests ==="
  ctest --preset "$preset" || status=1
done
echo "=== plain build, Debian package, installed game ==="
bash scripts/package-test.sh || status=1
echo "=== tsan build (sound) ==="
cmake --preset tsan >/dev/null
cmake --build --preset tsan --target test_sound -j 2
echo "=== tsan tests ==="
ctest --preset tsan || status=1
# The Windows build: cross-built with mingw-w64, its tests and the real window under Wine.
bash scripts/test-windows.sh --window || status=1
# The browser build (emscripten) and its zip, played in headless Chromium.
echo "=== web build and browser check ==="
bash scripts/test-web.sh || status=1
exit $status
