#!/usr/bin/env bash
# The long endurance run: 200 whole games over the three kinds and piece counts 3 to 18, every
# game-over button, printing the live objects, textures, materials and banners after each game.
# Usage: endurance.sh [BUILD_DIR] [GAMES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
TESSERA_ENDURANCE_GAMES=${2:-200} TESSERA_ENDURANCE_MAX_PIECES=18 \
  "$build/tessera_tests" --gtest_filter='Endurance.*'
