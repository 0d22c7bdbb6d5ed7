#!/usr/bin/env bash
# Installs the release build into a temporary folder and runs that copy in a real window. Needs a display: use xvfb-run.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

scratch=$(mktemp -d)
game=
trap '[[ -z $game ]] || kill -9 "$game" 2>/dev/null; rm -rf "$scratch"' EXIT

cmake --install "$root/build/release" --prefix "$scratch/prefix" >/dev/null
"$scratch/prefix/bin/dotloom" --data-dir "$scratch/data" --size 540x960 2>"$scratch/log" &
game=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name Dotloom | head -n 1) || fail "no window opened"
[[ $(xdotool getwindowgeometry "$window") == *540x960* ]] || fail "the window has the wrong size"

# A blank window has a colour or two; text and pictures bring hundreds.
least_colours=100
for _ in {1..60}; do
  colours=$(import -window "$window" -format %k info:)
  ((colours < least_colours)) || break
  sleep 0.5
done
((colours >= least_colours)) || fail "the window stayed blank: $(cat "$scratch/log")"

kill -TERM "$game"
wait "$game" || fail "the game did not quit cleanly: $(cat "$scratch/log")"
game=
! grep -E '^(error|exception):' "$scratch/log" || fail "the game logged a failure"
echo "The installed game opened a window, drew and quit."
