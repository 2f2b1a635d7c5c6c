#!/usr/bin/env bash
# Plays as a person at the keyboard would, in a real window under Xvfb: once the board is up the
# Esc key goes down, the pause window must open; a click on Resume must close it.
# Usage: window_keys.sh BUILD_DIR SCENARIO
set -euo pipefail
build=$(readlink -f "$1")
scenario=$(readlink -f "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/inner.sh" <<INNER
#!/usr/bin/env bash
set -euo pipefail
cd "$work"
"$build/tessera" --seed 5 --data "$work/data" --screen 1280x720 --dpi 160 --script "$scenario" >log.txt 2>&1 &
game=\$!
waitfor() { for _ in \$(seq 1 600); do [ -s "\$1" ] && return 0; sleep 0.05; done; return 1; }
waitfor ready.json
win=\$(xdotool search --sync --onlyvisible --name "^Tessera\$" | tail -1)
xdotool windowfocus --sync "\$win"
xdotool key Escape
waitfor paused.json
# Resume, the first button of the pause window, at 1280 x 720.
xdotool mousemove --window "\$win" 640 234
sleep 0.1
xdotool click 1
wait \$game
INNER
chmod +x "$work/inner.sh"
# The key and the click come from another process through the window system, so on a loaded
# machine they may arrive after the frames meant for them: a miss is tried again, twice at most.
for attempt in 1 2 3; do
  rm -f "$work"/*.json
  if ! xvfb-run -a -s "-screen 0 1280x720x24" "$work/inner.sh"; then
    cat "$work/log.txt"
    exit 1
  fi
  if ! grep -q '/UIRoot/Win_Pause"' "$work/paused.json"; then
    result="Esc did not open the pause window"
  elif grep -q '/UIRoot/Win_Pause"' "$work/resumed.json"; then
    result="a click on Resume did not close the pause window"
  else
    echo "Esc paused and Resume resumed in a real window (attempt $attempt)"
    exit 0
  fi
  echo "attempt $attempt: $result"
done
exit 1
