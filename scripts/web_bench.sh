#!/usr/bin/env bash
# Builds the browser version and prints the figures of a big jigsaw in headless Chromium on a
# phone's screen (bench/web/big_board.py); with --shots also its screenshots.
# Usage: web_bench.sh [--shots] [--counts N...]   (figures and screenshots in build/web-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web_deps.sh >/dev/null
bash scripts/web.sh --build-only >/dev/null
# Debian's own Python, which has Debian's websocket module.
exec /usr/bin/python3 bench/web/big_board.py --web build/web --out build/web-bench "$@"
