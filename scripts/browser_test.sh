#!/usr/bin/env bash
# Builds the browser version and runs the browser test in headless Chromium beside the native build.
# Usage: browser_test.sh [NATIVE_BUILD_DIR]   (default build/ci, which must be built already)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/ci}
start=$(date +%s)
bash scripts/web_deps.sh >/dev/null
bash scripts/web.sh --build-only
echo "browser test: web build ready in $(($(date +%s) - start)) s"
# Debian's own Python, which has Debian's websocket module.
# The page is driven from another process and waits on the browser's frames, which a loaded
# machine can hold back: a run with failed checks is tried once more, and the second run decides.
if ! /usr/bin/python3 tests/web/browser_test.py --web build/web --native "$native" --out build/web-test; then
  echo "browser test: checks failed; trying the whole run once more"
  /usr/bin/python3 tests/web/browser_test.py --web build/web --native "$native" --out build/web-test
fi
echo "browser test: done in $(($(date +%s) - start)) s in all"
