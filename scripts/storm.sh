#!/usr/bin/env bash
# The random input storm over many seeds under the address and undefined-behaviour sanitizers:
# random taps, drags, presses without releases, resizes, loads of any template and short solves
# on a game in play, which must then still be played to its end. Then every board kind at 3 x 3
# and 18 x 18 on the four screen shapes, each played to its end.
# Usage: storm.sh [SEEDS] [FIRST_SEED]   (default 200 seeds from 1001)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTESSERA_WERROR=ON -DTESSERA_SANITIZE=ON \
  -DTESSERA_BENCH=OFF >/dev/null
cmake --build build/asan -j"$(nproc)" --target tessera_tests >/dev/null
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  TESSERA_STORM_SEEDS=${1:-200} TESSERA_STORM_FIRST=${2:-1001} \
  build/asan/tessera_tests --gtest_filter='Storm.*'
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 TESSERA_PLAYVIEW_FULL=1 \
  build/asan/tessera_tests --gtest_filter='PlayViewTest.*'
