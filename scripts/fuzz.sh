#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (seconds, default 30)
# from its seed corpus. A crash fails the run and leaves its input in build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
CXX=clang++ cmake -S . -B build/fuzz -DTESSERA_FUZZ=ON -DTESSERA_TESTS=OFF -DTESSERA_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
for target in scenario picture save; do
  cmake --build build/fuzz -j"$(nproc)" --target "tessera_fuzz_$target" >/dev/null
  mkdir -p "build/fuzz/corpus-$target"
  (cd build/fuzz && LSAN_OPTIONS="suppressions=$PWD/../../tests/lsan.supp" "./tessera_fuzz_$target" -max_total_time="$seconds" -timeout=10 \
    -artifact_prefix="crash-$target-" "corpus-$target" "../../fuzz/corpus/$target" 2>&1 | tail -3) || { echo "fuzz: $target failed"; exit 1; }
done
