#!/usr/bin/env bash
# Installs what is missing, builds the ASan+UBSan build (clang, with the fuzz targets) and the
# normal build, and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
status=0
for preset in asan default; do
  echo "=== $preset build ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j 2
  echo "=== $preset tests ==="
  ctest --preset "$preset" || status=1
done
exit $status
