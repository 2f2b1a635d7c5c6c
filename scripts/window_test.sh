#!/usr/bin/env bash
# Runs a scenario in a real window under Xvfb and headless with the same seed, and compares the
# screenshots both runs take. Usage: window_test.sh BUILD_DIR SCENARIO SHOT_NAME
set -euo pipefail
build=$1
scenario=$2
shot=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scenario=$(readlink -f "$scenario")
(cd "$work" && mkdir window headless)
(cd "$work/window" && xvfb-run -a -s "-screen 0 1280x720x24" "$build/tessera" --seed 11 --data "$work/window/data" \
  --screen 1280x720 --dpi 160 --script "$scenario" >log.txt 2>&1) || { cat "$work/window/log.txt"; exit 1; }
(cd "$work/headless" && "$build/tessera" --headless --seed 11 --data "$work/headless/data" --screen 1280x720 --dpi 160 \
  --script "$scenario" >log.txt 2>&1) || { cat "$work/headless/log.txt"; exit 1; }
"$build/tessera_pngdiff" "$work/window/$shot" "$work/headless/$shot"
