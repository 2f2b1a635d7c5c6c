#!/usr/bin/env bash
# Builds the game and starts it in a window. It runs in the caller's folder, where a scenario's
# screenshots and dumps are written.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTESSERA_TESTS=OFF \
  -DTESSERA_BENCH=OFF >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" --target tessera
exec "$root/build/release/tessera" "$@"
