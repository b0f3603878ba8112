#!/usr/bin/env bash
# Plays with the keyboard in a real-time 1200x800 window and captures the screen:
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/show-keys.sh build/bin/velmora OUTDIR
set -u
BIN=$1; OUT=$2
rm -rf "$OUT/save"; mkdir -p "$OUT/save"
ALSOFT_DRIVERS=null "$BIN" --window 1200x800 --save-dir "$OUT/save" --seed 4 \
  --record "$OUT/keys-replay.json" --report "$OUT/keys-report.json" > "$OUT/run.log" 2>&1 &
PID=$!
shot() { xwd -root -silent > "$OUT/$1.xwd" && python3 "$(dirname "$0")/xwd2png.py" "$OUT/$1.xwd" "$OUT/$1.png" && rm "$OUT/$1.xwd"; echo "shot $1"; }
for i in $(seq 50); do WID=$(xdotool search --name Velmora 2>/dev/null | head -1); [ -n "$WID" ] && break; sleep 0.2; done
echo "window $WID"; xdotool getwindowgeometry "$WID"
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
sleep 4
shot menu
# START sits at 206 px above the game's bottom, in the middle of the 450-wide game.
xdotool mousemove --window "$WID" 600 594 click 1
sleep 0.5; shot countdown
sleep 3
xdotool keydown space; sleep 1.5; shot run
xdotool keydown Right; sleep 0.8; shot steer_right
xdotool keyup Right; xdotool keydown Left; sleep 0.8; shot steer_left
xdotool keyup Left; sleep 0.5
xdotool keyup space
xdotool key Escape; sleep 1.0; shot paused
sleep 1.5; shot paused_later
xdotool key Escape; sleep 1.0; shot resumed
xdotool keydown space; sleep 1.0; xdotool keyup space; shot resumed_run
# Quit through the pause panel: QUIT is drawn 254 px above the game's bottom.
xdotool key Escape; sleep 0.5; shot quit_panel
xdotool mousemove --window "$WID" 600 546 click 1
wait $PID; echo "velmora exit $?"
