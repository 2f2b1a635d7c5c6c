#!/usr/bin/env bash
# F11 in a real window under Xvfb: an 800 x 600 window fills the 1280 x 720 display. (The way back
# out is the window manager's to do, and Xvfb runs none.)
# Usage: window_fullscreen.sh BUILD_DIR SCENARIO
set -euo pipefail
build=$(readlink -f "$1")
scenario=$(readlink -f "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/inner.sh" <<INNER
#!/usr/bin/env bash
set -euo pipefail
cd "$work"
"$build/tessera" --seed 5 --data "$work/data" --screen 800x600 --dpi 160 --script "$scenario" >log.txt 2>&1 &
game=\$!
waitfor() { for _ in \$(seq 1 600); do [ -s "\$1" ] && return 0; sleep 0.05; done; return 1; }
waitfor ready.json
win=\$(xdotool search --sync --onlyvisible --name "^Tessera\$" | tail -1)
xdotool windowfocus --sync "\$win"
xdotool key F11
wait \$game
INNER
chmod +x "$work/inner.sh"
screen() { python3 -c 'import json, sys; s = json.load(open(sys.argv[1]))["screen"]; print("%dx%d" % (s["width"], s["height"]))' "$1"; }
# The key comes from another process, so on a loaded machine they may arrive after the frames
# meant for them: a miss is tried again, twice at most.
for attempt in 1 2 3; do
  rm -f "$work"/*.json
  if ! xvfb-run -a -s "-screen 0 1280x720x24" "$work/inner.sh"; then
    cat "$work/log.txt"
    exit 1
  fi
  before=$(screen "$work/ready.json")
  full=$(screen "$work/full.json")
  if [ "$before" = 800x600 ] && [ "$full" = 1280x720 ]; then
    echo "F11 took the window to full screen (attempt $attempt)"
    exit 0
  fi
  echo "attempt $attempt: the screen was $before, after F11 $full"
done
exit 1
