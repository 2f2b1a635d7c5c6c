#!/usr/bin/env bash
# Makes ready what the browser build needs: Debian's emscripten and chromium, and SDL2, SDL2_image,
# SDL2_ttf, FreeType and libwebp's decoder built for the web as static libraries from Debian's own
# source packages (emscripten's ports download from the internet, which a build must not need).
# The libraries go into a cache folder keyed by the emscripten and source versions; when that
# folder is complete, nothing is built again. Prints the prefix folder as its last line.
# Usage: web_deps.sh [--no-browser]
set -euo pipefail
browser=1
for arg in "$@"; do
  case $arg in
  --no-browser) browser=0 ;;
  *)
    echo "web_deps: unknown option $arg" >&2
    exit 2
    ;;
  esac
done

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
log() { echo "web_deps: $*" >&2; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# fontTools cuts the fonts, Pillow turns the pictures into JPEG, brotli compresses the build.
packages=(emscripten cmake make python3 dpkg-dev nlohmann-json3-dev python3-fonttools python3-pil brotli)
[ $browser -eq 1 ] && packages+=(chromium python3-websocket)
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  $SUDO apt-get update -qq
  updated=1
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Source packages by their Debian names; the version key is what apt would fetch for each.
sources=(libsdl2 libsdl2-image libsdl2-ttf freetype libwebp)
emver=$(dpkg-query -W -f='${Version}' emscripten)
# Raised whenever the build options below change, so that the libraries are built again.
recipe=r2

# Source lines for the machine's own archive: a copy of each binary entry as deb-src.
src_list=/etc/apt/sources.list.d/tessera-deb-src.sources
ensure_deb_src() {
  # apt's lists already hold the source entries after the first run: no network needed then.
  if apt-cache showsrc libsdl2 2>/dev/null | grep '^Version:' >/dev/null; then return; fi
  log "adding deb-src lines of the machine's Debian archive"
  local tmp
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    [ "$f" = "$src_list" ] && continue
    # Only Debian's own archive: other vendors' entries may have no source packages.
    awk 'BEGIN { RS=""; ORS="\n\n" } /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
           gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    awk '/^deb [^#]*debian/ { sub(/^deb /, ""); printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n", $1, $2, $3 }' \
      /etc/apt/sources.list >>"$tmp"
  fi
  if [ ! -s "$tmp" ]; then
    rm -f "$tmp"
    log "no Debian archive found in apt's sources; cannot fetch source packages"
    exit 1
  fi
  $SUDO install -m 644 "$tmp" "$src_list"
  rm -f "$tmp"
  $SUDO apt-get update -qq
  updated=1
}

key_of_sources() {
  local k=""
  for s in "${sources[@]}"; do
    # awk reads to the end: an early exit would break apt-cache's pipe under pipefail.
    k+="$s=$(apt-cache showsrc "$s" 2>/dev/null | awk '/^Version:/ && !v { v = $2 } END { print v }');"
  done
  echo "$k"
}

cache_root=${TESSERA_WEB_CACHE:-$HOME/.cache/tessera-web}
ensure_deb_src
src_key=$(key_of_sources | sha256sum | cut -c1-12)
root=$cache_root/em$emver-$recipe-$src_key
prefix=$root/prefix
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

start=$(date +%s)
jobs=${TESSERA_JOBS:-$(nproc)}
rm -rf "$root"
mkdir -p "$root/src" "$root/build" "$prefix"
log "building SDL2, SDL2_image, SDL2_ttf, FreeType and libwebp for the web into $root ($jobs jobs)"
(cd "$root/src" && apt-get source -qq "${sources[@]}" >/dev/null 2>&1) || {
  log "apt-get source failed for ${sources[*]}"
  exit 1
}
srcdir() { find "$root/src" -maxdepth 1 -mindepth 1 -type d -iname "$1" | head -1; }

# Debian's node is not the one on PATH here; emscripten's JavaScript tools need Debian's modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)
# build_one NAME SOURCE_DIR [CMAKE OPTIONS...]; with $target set, only that target is built and
# nothing is installed (the caller copies what it needs).
build_one() {
  local name=$1 dir=$2
  shift 2
  local t0
  t0=$(date +%s)
  emcmake cmake -S "$dir" -B "$root/build/$name" "${common[@]}" "$@" >"$root/build/$name.log" 2>&1 &&
    cmake --build "$root/build/$name" -j"$jobs" ${target:+--target "$target"} >>"$root/build/$name.log" 2>&1 &&
    { [ -n "${target:-}" ] || cmake --install "$root/build/$name" >>"$root/build/$name.log" 2>&1; } || {
    tail -40 "$root/build/$name.log" >&2
    log "$name failed; the whole log is $root/build/$name.log"
    exit 1
  }
  log "$name built in $(($(date +%s) - t0)) s"
}

build_one sdl2 "$(srcdir 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_one freetype "$(srcdir 'freetype-*')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Only libwebp's decoder library: the game reads WebP and writes none. The page has no threads, and
# SIMD would ask the browser for wasm SIMD for a picture decoded once.
webp_src=$(srcdir 'libwebp-*')
target=webpdecoder build_one webp "$webp_src" -DWEBP_USE_THREAD=OFF -DWEBP_ENABLE_SIMD=OFF \
  -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF \
  -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF \
  -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
mkdir -p "$prefix/include/webp"
cp "$webp_src/src/webp/decode.h" "$webp_src/src/webp/types.h" "$prefix/include/webp/"
cp "$root/build/webp/libwebpdecoder.a" "$prefix/lib/"
# SDL2_image's stb decoder reads PNG and JPEG; WebP goes through libwebp, linked in (no dynamic
# loading in the browser).
build_one sdl2_image "$(srcdir 'libsdl2-image-*')" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_WEBP=ON -DSDL2IMAGE_WEBP_SHARED=OFF \
  -Dwebp_LIBRARY="$prefix/lib/libwebpdecoder.a" -Dwebp_INCLUDE_PATH="$prefix/include" \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_TESTS=OFF
build_one sdl2_ttf "$(srcdir 'libsdl2-ttf-*')" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# The JSON library is header-only; the web build must not look into the machine's /usr/include.
cp -r /usr/include/nlohmann "$prefix/include/"
rm -rf "$root/src" "$root/build"
touch "$prefix/.complete"
log "web libraries ready in $(($(date +%s) - start)) s"
echo "$prefix"
