#!/usr/bin/env bash
# Builds with warnings as errors and runs every test (one by one, then the test binary whole), the
# browser build and its test in headless Chromium, then the native tests again under the
# sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSERA_WERROR=ON >/dev/null
cmake --build build/ci -j"$jobs"
ctest --test-dir build/ci --output-on-failure -j"$jobs" --timeout 600
# CTest runs each test in a process of its own; the binary run whole also finds a test that leans
# on what an earlier one left behind.
(cd build/ci && SDL_VIDEODRIVER=dummy ./tessera_tests --gtest_brief=1)
bash scripts/browser_test.sh build/ci
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTESSERA_WERROR=ON -DTESSERA_SANITIZE=ON \
  -DTESSERA_BENCH=OFF >/dev/null
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs" --timeout 900
bash scripts/fuzz.sh 20
