#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/ or examples/ differs from what .clang-format makes of it.
# Fix with: clang-format -i $(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'examples/*.cpp' 'examples/*.h')
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests examples -name '*.cpp' -o -name '*.h' | sort)
clang-format --dry-run --Werror "${files[@]}"
