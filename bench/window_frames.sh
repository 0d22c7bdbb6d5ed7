#!/usr/bin/env bash
# window_frames.sh RELEASE RUN: plays the real game in a window and prints one "name value" line for each window
# figure (docs/performance.md says how each is taken). RELEASE is the release build's folder; the logs, the frame
# logs and the pictures go to RUN. Needs a display: run it under xvfb-run, with Mesa's software renderer.
#
# The game writes a line for each frame to the file that DOTLOOM_FRAME_LOG names (engine/platform/frame_log.h), and
# draws the yardstick frame in the same window once it is told to end. A scenario's figure compares its frames with
# the median of that yardstick in the same run. WINDOW_ONLY=NAME,NAME plays only the scenarios named (open, voxel,
# scroll, startup, longest, idle), for measuring one thing while changing it.
set -euo pipefail
release=$1 run=$2
readonly size=540x960 settle_seconds=7 idle_seconds=${DOTLOOM_IDLE_SECONDS:-30}
readonly frame_ms=16.667 steady_frames=30 works=2000 many_works=20000
game=${DOTLOOM_BENCH_GAME:-$release/dotloom} drive=$release/dotloom-drive
frames=$run/frames
mkdir -p "$frames" "$run/shots"

wanted() { [[ -z ${WINDOW_ONLY:-} || ,$WINDOW_ONLY, == *,$1,* ]]; }
now_ms() { date +%s%3N; }

# ---- The content host: the baked server tree with a 200 x 200 picture and a model of 20,186 cubes over it.
content=$run/content
rm -rf "$content"
cp -r "$release/content" "$content"
"$release/bench_content" "$(dirname "$0")/.." "$content"
"$release/bench_serve" "$content" >"$run/serve.port" 2>>"$run/serve.log" &
server=$!
game_pid=
stop_all() {
  [[ -n $game_pid ]] && kill -TERM "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  kill -TERM "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
trap stop_all EXIT
for _ in $(seq 50); do [[ -s $run/serve.port ]] && break; sleep 0.1; done
host=http://127.0.0.1:$(cat "$run/serve.port")
readonly picture=20261206_shark model=20261213_pig_3d

# drive DATA COMMAND...: the driver plays the commands on DATA, with the bench's content.
drive() {
  local data=$1
  shift
  printf '%s\n' "$@" | "$drive" --data-dir "$data" --content-host "$host" --size "$size" 2>>"$run/window.log"
}

# leave_work DATA ID: a work under way of that picture in DATA; prints where the menu of the next launch shows it.
leave_work() {
  drive "$1" "until scene MenuScene" "until shown tab_library" "open $2" dismiss "paint 1" back \
    "until scene MenuScene" >/dev/null
  drive "$1" "until scene MenuScene" "until shown progress_list/grid/cell" tree |
    sed -nE 's/^ *cell \[([0-9]+) ([0-9]+) ([0-9]+)x([0-9]+)\].*/\1 \2 \3 \4/p' | head -n 1 |
    awk '{ print $1 + int($3 / 2), $2 + int($4 / 2) }'
}

# launch NAME DATA [OPTION...]: starts the game in a window with its frame log; sets game_pid and window.
launch() {
  local name=$1 data=$2
  shift 2
  echo "launch $(now_ms)" >"$frames/$name.marks"
  DOTLOOM_FRAME_LOG=$frames/$name.log "$game" --data-dir "$data" --size "$size" "$@" 2>>"$run/window.log" &
  game_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name Dotloom | head -n 1)
}
mark() { echo "$2 $(now_ms)" >>"$frames/$1.marks"; }
# finish NAME: keeps a picture and the peak resident size, ends the game, which then draws its yardstick frames.
finish() {
  import -window "$window" "$run/shots/window_$1.png"
  grep VmHWM "/proc/$game_pid/status" >"$run/$1.rss" || true
  kill -TERM "$game_pid"
  wait "$game_pid" || echo "window_frames: the game ended badly in $1" >&2
  game_pid=
}

# drag X0 Y0 X1 Y1 STEPS BUTTON: a drag in the window, a step a frame.
drag() {
  local step
  xdotool mousemove --window "$window" "$1" "$2" mousedown "$6"
  for ((step = 1; step <= $5; ++step)); do
    xdotool mousemove --window "$window" $(($1 + ($3 - $1) * step / $5)) $(($2 + ($4 - $2) * step / $5))
    sleep 0.016
  done
  xdotool mouseup "$6"
}
wheel() {  # wheel X Y NOTCHES: up when NOTCHES is positive.
  local button=4 notch count=$3
  ((count < 0)) && button=5 count=$((-count))
  xdotool mousemove --window "$window" "$1" "$2"
  for ((notch = 0; notch < count; ++notch)); do
    xdotool click "$button"
    sleep 0.05
  done
}

# ---- Reading a frame log. Marks are NAME MS lines; frames are those whose wake lies between two marks.
mark_ms() { awk -v label="$2" '$1 == label { print $2 }' "$frames/$1.marks"; }
yardstick_ms() {  # The median of the yardstick frames, less the first few, which warm up.
  awk '$1 == "yardstick" { if (++n > 10) print $3 }' "$frames/$1.log" | sort -g |
    awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : 0 }'
}
# costs NAME FROM TO DRAWN: the frames' costs in that span; DRAWN 1 for drawn frames only, 0 for all.
costs() {
  awk -v from="$2" -v to="$3" -v drawn="$4" \
    '$1 == "frame" && $2 >= from && $2 < to && (!drawn || $4 >= 1) { print $3 }' "$frames/$1.log"
}
p99() { sort -g | awk '{ v[NR] = $1 } END { i = int(NR * 0.99 + 0.999); print NR ? v[i < 1 ? 1 : i] : 0 }'; }
largest() { sort -g | tail -n 1; }
median() { sort -g | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : 0 }'; }
over() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", (b > 0 ? a / b : 0) }'; }
figure() { printf '%s %s\n' "$1" "$(awk -v v="$2" 'BEGIN { printf "%.3f", v }')"; }

# settled NAME: when the menu has settled: the wake of the first frame from the menu's showing (the game's menu
# line, as the fade that uncovers it ends) from which the loop keeps its rate for half a second, 30 frames each woken
# within half a frame of when it was due. Prints that and the number of frames before it; 0 0 where the log notes no
# showing.
settled() {
  awk -v steady="$steady_frames" -v late="$(awk -v f="$frame_ms" 'BEGIN { print 1.5 * f }')" '
    $1 == "menu" && !shown { shown = $2 }
    $1 != "frame" { next }
    { ++count }
    !shown || $2 < shown { next }
    !run || $2 - last > late { run = 0; from = $2; before = count - 1 }
    { ++run; last = $2 }
    run >= steady { printf "%.0f %d\n", from, before; found = 1; exit }
    END { if (!found) print 0, 0 }' "$frames/$1.log"
}

# held NAME BEFORE: the milliseconds of the holds and fades that the game set (its hold lines) and began before BEFORE.
held() { awk -v before="$2" '$1 == "hold" && $2 < before { sum += $3 } END { print sum + 0 }' "$frames/$1.log"; }
# menu_wake NAME: the wake of the frame in which the menu scene came.
menu_wake() { awk '$1 == "scene" && $3 == "MenuScene" { print $2; exit }' "$frames/$1.log"; }
# menu_shown NAME: the wake of the frame in which the menu was first shown whole, its fade over; 0 with none.
menu_shown() { awk '$1 == "menu" { print $2; found = 1; exit } END { if (!found) print 0 }' "$frames/$1.log"; }
# first_wait NAME: from before the process started to the end of its first frame.
first_wait() {
  awk -v l="$(mark_ms "$1" launch)" '$1 == "frame" { print $2 + $3 - l; exit }' "$frames/$1.log"
}

# first_shown NAME: the part of that wait that the window was shown: from its showing (the game's shown line) to the
# end of the first frame's swap; 0 where the log notes no showing.
first_shown() {
  awk '$1 == "shown" && !shown { shown = $2 }
    $1 == "frame" { end = $2 + $3; printf "%.3f\n", (shown && end > shown) ? end - shown : 0; exit }' \
    "$frames/$1.log"
}

# ---- Opening a 200 x 200 picture from the menu, then dragging across it in a close-up.
if wanted open; then
  read -r x y <<<"$(leave_work "$run/open/data" "$picture")"
  launch open "$run/open/data" --content-host "$host"
  sleep "$settle_seconds"
  mark open open
  xdotool mousemove --window "$window" "$x" "$y" click 1
  sleep 5
  mark open opened
  wheel 270 380 16  # A close-up, in which the numbers show.
  sleep 2
  mark open drag
  for _ in 1 2 3; do
    drag 120 250 420 520 40 1
    drag 420 520 120 250 40 1
  done
  mark open dragged
  finish open
  yard=$(yardstick_ms open)
  figure window_open_frame_ratio "$(over "$(costs open "$(mark_ms open open)" "$(mark_ms open opened)" 0 |
    largest)" "$yard")"
  figure window_board_frame_p99_ratio "$(over "$(costs open "$(mark_ms open drag)" "$(mark_ms open dragged)" 1 |
    p99)" "$yard")"
fi

# ---- Colouring the model of 20,186 cubes, then turning it. The wheel brings it close, a colour of the palette is
# chosen and cubes of it are tapped one by one; the driver finds on a copy of the data where the taps land in a window
# of this size, and the window then makes them. The wheel then takes the model back out to the widest view the game
# allows, the one it opened at, in which the box, larger than that view, fills the board's area, and six drags across
# it turn it. A tap draws a frame, and the frames between draw nothing: the
# colouring's figures are its median drawn frame and its longest frame, drawn or not.
if wanted voxel; then
  read -r x y <<<"$(leave_work "$run/voxel/data" "$model")"
  readonly zoom_at="270 380" zoom_notches=8 color_taps=24
  cp -r "$run/voxel/data" "$run/voxel/probe"
  drive "$run/voxel/probe" "until scene MenuScene" "open $model" dismiss "wait 6" "wheel $zoom_at $zoom_notches" \
    "wait 3" "model_taps $color_taps" >"$run/voxel.taps"
  launch voxel "$run/voxel/data" --content-host "$host"
  sleep "$settle_seconds"
  mark voxel open
  xdotool mousemove --window "$window" "$x" "$y" click 1
  sleep 6
  mark voxel opened
  wheel $zoom_at $zoom_notches  # Close enough for the numbers.
  sleep 3
  mark voxel tap
  while read -r tx ty; do
    xdotool mousemove --window "$window" "$tx" "$ty" click 1
    sleep 0.35
  done <"$run/voxel.taps"
  sleep 1
  mark voxel tapped
  import -window "$window" "$run/shots/window_voxel_colored.png"
  wheel $zoom_at $((-2 * zoom_notches))  # Out as far as the camera goes.
  sleep 2
  mark voxel turn
  for _ in 1 2 3; do
    drag 100 400 440 420 40 1
    drag 440 420 100 400 40 1
  done
  mark voxel turned
  finish voxel
  drive "$run/voxel/data" "until scene MenuScene" works >"$run/voxel.works"
  yard=$(yardstick_ms voxel)
  figure window_voxel_frame_p99_ratio "$(over "$(costs voxel "$(mark_ms voxel turn)" "$(mark_ms voxel turned)" 1 |
    p99)" "$yard")"
  from=$(mark_ms voxel tap) to=$(mark_ms voxel tapped)
  figure window_voxel_color_frame_ratio "$(over "$(costs voxel "$from" "$to" 1 | median)" "$yard")"
  figure window_voxel_color_longest_ratio "$(over "$(costs voxel "$from" "$to" 0 | largest)" "$yard")"
fi

# ---- The library, scrolled by the wheel.
if wanted scroll; then
  launch scroll "$run/scroll/data" --content-host "$host"
  sleep "$settle_seconds"
  mark scroll wheel
  wheel 270 600 -40
  wheel 270 600 40
  mark scroll wheeled
  finish scroll
  figure window_scroll_frame_p99_ratio "$(over "$(costs scroll "$(mark_ms scroll wheel)" \
    "$(mark_ms scroll wheeled)" 1 | p99)" "$(yardstick_ms scroll)")"
fi

# ---- Launching on 2,000 works, to a settled menu that shows, less the set holds and fades: the game notes each as
# it sets it (the logo's fade in, its hold of at least a second, its fade out, the short hold before the menu's load,
# the hold under the closed cover in which the menu is built and the fade that uncovers it), and the figure takes
# off the set lengths of all begun before the menu showed, so that whatever the frames of a hold or fade cost beyond
# them counts.
if wanted startup; then
  "$release/bench_works" "$run/startup" "$works" >>"$run/window.log" 2>&1
  launch startup "$run/startup/data" --cloud-dir "$run/startup/cloud"
  sleep 10
  finish startup
  read -r settled_ms _ <<<"$(settled startup)"
  ((settled_ms)) || echo "window_frames: the menu of the start never showed and settled" >&2
  figure window_startup_overhead_ms "$(awk -v s="$settled_ms" -v l="$(mark_ms startup launch)" \
    -v h="$(held startup "$(menu_shown startup)")" 'BEGIN { print s - l - h }')"
fi

# ---- Launching on 20,000 works: the longest frame from the first to ten seconds after the menu came, and apart
# from it the wait for the first frame, from before the process started to the end of that frame's swap (the
# program's load, the window and its context, the start scene's load and the first draw), which the start figure
# holds too. What of that wait the window shows, from its showing to the end of the first swap, counts in the longest
# frame as one frame.
if wanted longest; then
  "$release/bench_works" "$run/longest" "$many_works" >>"$run/window.log" 2>&1
  launch longest "$run/longest/data" --cloud-dir "$run/longest/cloud"
  for _ in $(seq 600); do grep -q '^scene [0-9]* MenuScene' "$frames/longest.log" 2>/dev/null && break; sleep 0.1; done
  sleep 11  # The log is written once a second.
  finish longest
  menu_ms=$(menu_wake longest)
  figure window_longest_frame_ms_20000 "$({ costs longest 0 $((menu_ms + 10000)) 0; first_shown longest; } | largest)"
  figure window_first_frame_ms_20000 "$(first_wait longest)"
fi

# ---- The library at rest, its carousel turning: the share of one core that the program takes, all threads.
if wanted idle; then
  launch idle "$run/idle_library/data" --content-host "$host"
  sleep "$settle_seconds"
  cpu_ticks() {
    local stat
    read -r -a stat <"/proc/$game_pid/stat"
    echo $((stat[13] + stat[14]))  # utime and stime, of every thread.
  }
  ticks=$(cpu_ticks)
  start=$(date +%s%N)
  sleep "$idle_seconds"
  ticks=$(($(cpu_ticks) - ticks))
  wall=$(($(date +%s%N) - start))
  finish idle
  figure idle_library_cpu_percent "$(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v w="$wall" \
    'BEGIN { print 100 * t / hz / (w / 1e9) }')"
fi
