#!/usr/bin/env bash
# Builds the browser version of the game into build/web and serves it on 127.0.0.1 until stopped.
# Usage: web.sh [--port P] [--build-only]
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
serve=1
while [ $# -gt 0 ]; do
  case $1 in
  --port)
    [ $# -ge 2 ] && [[ $2 =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] || {
      echo "web.sh: --port needs a number from 1 to 65535" >&2
      exit 2
    }
    port=$2
    shift 2
    ;;
  --build-only)
    serve=0
    shift
    ;;
  *)
    echo "web.sh: unknown option $1 (use --port P, --build-only)" >&2
    exit 2
    ;;
  esac
done
prefix=$(bash scripts/web_deps.sh --no-browser | tail -1)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p build/web
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DTESSERA_WERROR=ON \
  -DTESSERA_WEB_PREFIX="$prefix" >build/web/configure.log 2>&1 || {
  tail -30 build/web/configure.log >&2
  echo "web.sh: configuring the browser build failed (build/web/configure.log)" >&2
  exit 1
}
cmake --build build/web -j"${TESSERA_JOBS:-$(nproc)}"
[ $serve -eq 1 ] || exit 0
python3 -c 'import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))' "$port" 2>/dev/null || {
  echo "web.sh: port $port on 127.0.0.1 is taken or not allowed; choose another with --port P" >&2
  exit 2
}
echo "web.sh: serving the game on http://127.0.0.1:$port/ (Ctrl+C stops)"
# Our own small server: it sends the build's brotli or gzip copies to browsers that take them.
exec python3 scripts/web_server.py --port "$port" --dir build/web
