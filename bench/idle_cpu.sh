#!/usr/bin/env bash
# idle_cpu.sh GAME DATA X Y SECONDS SHOT: starts the game in a real window on DATA, taps window point X Y (a work
# under way, which opens its board), lets it settle, and prints the share of one core that the still board takes over
# SECONDS (the process's CPU time over the wall time, in percent), then the process's peak resident size in kB.
# SHOT gets a picture of what was measured.
# Needs a display: run it under xvfb-run.
set -euo pipefail
game=$1 data=$2 x=$3 y=$4 seconds=$5 shot=$6
readonly settle_seconds=5 size=540x960

"$game" --data-dir "$data" --size "$size" 2>>"$data/../idle.log" &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true' EXIT
window=$(timeout 60 xdotool search --sync --onlyvisible --name Dotloom | head -n 1)
sleep "$settle_seconds"  # The start screen, and the menu's first frames.
xdotool mousemove --window "$window" "$x" "$y" click 1
sleep "$settle_seconds"  # The scene change and the board's opening moves.
import -window "$window" "$shot"

cpu_ticks() {
  local stat
  read -r -a stat <"/proc/$pid/stat"
  echo $((stat[13] + stat[14]))  # utime and stime, of every thread.
}
ticks=$(cpu_ticks)
start=$(date +%s%N)
sleep "$seconds"
ticks=$(($(cpu_ticks) - ticks))
wall=$(($(date +%s%N) - start))
awk -v ticks="$ticks" -v hz="$(getconf CLK_TCK)" -v wall="$wall" 'BEGIN { printf "%.2f ", 100 * ticks / hz / (wall / 1e9) }'
awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status"
