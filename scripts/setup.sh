#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test; does nothing when all are there.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libjpeg-dev libwebp-dev libsdl2-ttf-dev nlohmann-json3-dev
  fonts-dejavu-core libgtest-dev libbenchmark-dev xvfb xauth xdotool clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
