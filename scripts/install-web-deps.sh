#!/usr/bin/env bash
# Installs what the browser build and its check need: Debian's emscripten (works offline: its
# library cache comes prebuilt), node-acorn for its JavaScript optimizer, Chromium for the
# headless check, and the pinned playwright-core from package-lock.json into node_modules/ of
# the source folder (npm ci: exactly the locked versions). Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
PACKAGES=(emscripten node-acorn chromium nodejs npm python3 googletest)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
for p in "${PACKAGES[@]}"; do
  # nodejs may come from another repository with npm inside it: a node and npm on PATH do.
  case "$p" in
    nodejs) command -v node >/dev/null && continue ;;
    npm) command -v npm >/dev/null && continue ;;
  esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "install-web-deps: all packages present"
fi
# node_modules/ keeps a copy of the lock file it was installed from.
if cmp -s package-lock.json node_modules/.installed-lock.json 2>/dev/null; then
  echo "install-web-deps: node_modules up to date"
else
  # No browser download: the check drives Debian's chromium.
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts
  cp package-lock.json node_modules/.installed-lock.json
fi
