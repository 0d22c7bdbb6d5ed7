#!/usr/bin/env bash
# Installs the release build into a temporary folder and plays that copy's main road in a real window, with real mouse
# and wheel events: a first start that colours a small picture to its end by clicks and drags, and a second start on the
# works it left, whose banner strip must turn. It fails on any error the game logs, on a screen that stays still where
# something should move, and on a placeholder text. Needs a display (use xvfb-run), xdotool, ImageMagick and tesseract.
# It plays in the phone's shape; DOTLOOM_WINDOW_SIZE=768x1024 plays the same road in the tablet's.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

scratch=$(mktemp -d)
data=$scratch/data
shots=$scratch/shots
game=
window=
keep_shots=${DOTLOOM_WINDOW_SHOTS:-}
trap '[[ -z $game ]] || kill -9 "$game" 2>/dev/null; [[ -z $keep_shots ]] || cp -r "$shots/." "$keep_shots/"; rm -rf "$scratch"' EXIT
mkdir -p "$shots" ${keep_shots:+"$keep_shots"}

# The picture to finish: the second of the new list on a first start, 24 x 24 cells in four colours.
picture=20261220_cherries
picture_cell=(397 512)
# Places in the window, from the menu's and the colouring screen's layouts, for the phone's shape and the tablet's
# (DOTLOOM_WINDOW_SIZE=768x1024). Boxes are x y width height.
size=${DOTLOOM_WINDOW_SIZE:-540x960}
case $size in
  540x960)
    picture_cell=(397 512) library_tab=(68 920) coin_pill=(395 47) gear=(497 47) settings_done=(490 47)
    hide_finished_switch=(468 167) banner=(0 83 540 200) banner_drag=(440 100 183) hint=(0 78 540 78)
    board=(0 95 540 540) board_centre=(270 365) first_swatch=(54 768) swatch_step=108 reward_pill=(458 46)
    reward_claim=(270 658) back_button=(46 46) other_cell=(142 512) picture_cell_box=(290 405 215 215)
    new_badge_box=(285 400 70 30) title_box=(0 0 540 95) tutorial_box=(0 780 540 130) tutorial_start=(270 846)
    reward_box=(0 400 540 300) win_box=(0 540 540 100)
    ;;
  768x1024)
    picture_cell=(384 508) library_tab=(96 980) coin_pill=(620 47) gear=(726 47) settings_done=(690 47)
    hide_finished_switch=(697 167) banner=(20 83 728 200) banner_drag=(600 150 183) hint=(0 78 768 80)
    board=(33 57 702 702) board_centre=(384 408) first_swatch=(55 829) swatch_step=110 reward_pill=(678 48)
    reward_claim=(384 691) back_button=(36 47) other_cell=(138 508) picture_cell_box=(266 390 236 236)
    new_badge_box=(276 400 56 26) title_box=(0 0 768 84) tutorial_box=(0 860 768 100) tutorial_start=(384 911)
    reward_box=(0 450 768 300) win_box=(0 580 768 80)
    ;;
  *) fail "no layout is known for a window of $size" ;;
esac
finished_red='#F8312F'
new_pink='#F2477E'

# ---- The game

start_game() {
  "$prefix/bin/dotloom" --data-dir "$data" --size "$size" 2>>"$scratch/stderr" &
  game=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name Dotloom | head -n 1) || fail "no window opened"
  [[ $(xdotool getwindowgeometry "$window") == *"$size"* ]] || fail "the window has the wrong size"
}

quit_game() {
  kill -TERM "$game"
  wait "$game" || fail "the game did not quit cleanly: $(tail -n 20 "$scratch/stderr")"
  game=
}

# Every error the game logged, in its log or on its standard error, fails the play.
check_log() {
  local found
  found=$(grep -aE '<Exception>|<Error>' "$data/log100.txt" 2>/dev/null || true)
  found+=$(grep -aE '^(error|exception):' "$scratch/stderr" || true)
  [[ -z $found ]] || fail "the game logged a failure ($1): $found"
}

# ---- Real input

click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 0.03
}

# A press, a move in steps and a release, as a finger or a mouse makes it.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 steps=${5:-8} i
  xdotool mousemove --window "$window" "$x0" "$y0" mousedown 1
  for ((i = 1; i <= steps; i++)); do
    sleep 0.02
    xdotool mousemove --window "$window" $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
  done
  sleep 0.05
  xdotool mouseup 1
  sleep 0.05
}

# Notches of the wheel: positive turns it up, away from the player.
wheel() {
  local button=4 count=$3
  ((count > 0)) || { button=5; count=$((-count)); }
  xdotool mousemove --window "$window" "$1" "$2"
  for ((; count > 0; count--)); do
    xdotool click "$button"
    sleep 0.05
  done
}

# ---- What the window shows

# A shot of the window; the server may refuse one while the window redraws, so it is asked again.
shot() {
  local tries
  for tries in 1 2 3; do
    import -window "$window" "$shots/$1.png" 2>/dev/null && return 0
    sleep 0.3
  done
  import -window "$window" "$shots/$1.png"
}

# A fingerprint of a part of the last shot.
signature() { convert "$shots/$1.png" -crop "$4x$5+$2+$3" +repage -format %# info:; }

# Waits, shot by shot, for a part of the window to change from what shot $1 shows there.
wait_change() {
  local before=$1 why=$2 x=$3 y=$4 width=$5 height=$6 seconds=$7 reference
  reference=$(signature "$before" "$x" "$y" "$width" "$height")
  for ((i = 0; i * 3 < seconds * 10; i++)); do
    shot "$before-after"
    [[ $(signature "$before-after" "$x" "$y" "$width" "$height") == "$reference" ]] || return 0
    sleep 0.1
  done
  fail "$why stayed still"
}

# The text in a part of the last shot, read twice as large.
read_text() {
  convert "$shots/$1.png" -crop "$4x$5+$2+$3" +repage -resize 200% "$scratch/text.png"
  tesseract "$scratch/text.png" - 2>/dev/null | tr '\n' ' '
}

# Waits for a text matching a pattern in a part of the window; answers it.
wait_text() {
  local name=$1 pattern=$2 x=$3 y=$4 width=$5 height=$6 seconds=$7 text=
  for ((i = 0; i * 4 < seconds * 10; i++)); do
    shot "$name"
    text=$(read_text "$name" "$x" "$y" "$width" "$height")
    [[ ! $text =~ $pattern ]] || { echo "$text"; return 0; }
    sleep 0.4
  done
  fail "waited in vain for \"$pattern\" ($name); the window said: $text"
}

# A text key is lower case words joined by underscores; a player never sees one.
no_raw_keys() {
  local text
  text=$(read_text "$1" 0 0 "${size%x*}" "${size#*x}")
  [[ ! $text =~ [a-z]+_[a-z0-9_]+ ]] || fail "a text key shows on $1: ${BASH_REMATCH[0]}"
}

# The share of a part of a shot that has a colour, to a percent.
share_of() {
  convert "$shots/$1.png" -crop "$4x$5+$2+$3" +repage -fuzz 8% -fill black -opaque "$6" -fill white +opaque black \
    -format '%[fx:round(100 * (1 - mean))]' info:
}

# ---- The picture's cells

# The cells of the picture, one line each: column, row from the top and colour, white left out.
picture_cells() {
  convert "$prefix/share/dotloom/content/images/$picture.png" txt:- |
    sed -nE 's/^([0-9]+),([0-9]+): \([^)]*\) +#([0-9A-F]{6}).*/\1 \2 \3/p' | grep -v ' FFFFFF$'
}

# The palette lists the colours in the order in which they first occur, from the bottom row up, left to right.
palette_colours() {
  picture_cells | sort -k2,2nr -k1,1n | awk '!seen[$3]++ { print $3 }'
}

# The board's cells fill its width on this window; the picture's own box sits in its middle.
cell_size=0
measure_board() {
  local columns
  columns=$(identify -format %w "$prefix/share/dotloom/content/images/$picture.png")
  cell_size=$(awk -v w="${board[2]}" -v c="$columns" 'BEGIN { printf "%.3f", w / c }')
}
cell_x() { awk -v s="$cell_size" -v x0="${board[0]}" -v c="$1" 'BEGIN { printf "%d", x0 + (c + 0.5) * s }'; }
# Just inside the cell's right edge, so that a stroke ends over the whole of its last cell.
cell_right() { awk -v s="$cell_size" -v x0="${board[0]}" -v c="$1" 'BEGIN { printf "%d", x0 + (c + 0.9) * s }'; }
cell_y() { awk -v s="$cell_size" -v y0="${board[1]}" -v r="$1" 'BEGIN { printf "%d", y0 + (r + 0.5) * s }'; }

click_cells() {
  local column row
  while read -r column row; do
    click "$(cell_x "$column")" "$(cell_y "$row")"
  done < <(picture_cells | awk -v c="$1" '$3 == c { print $1, $2 }')
}

pick_colour() {
  click $((first_swatch[0] + $1 * swatch_step)) "${first_swatch[1]}"
  sleep 0.3
}

# The columns of a row's cells of a colour that the window still shows open, read from a shot off the cell's number,
# which sits in its middle.
open_columns() {
  local colour=$1 row=$2 y
  y=$(awk -v s="$cell_size" -v y0="${board[1]}" -v r="$row" 'BEGIN { printf "%d", y0 + (r + 0.25) * s }')
  shot stroke
  join -v 1 \
    <(picture_cells | awk -v c="$colour" -v r="$row" '$2 == r && $3 == c { print $1 }' | sort) \
    <(convert "$shots/stroke.png" -crop "${board[2]}x1+${board[0]}+$y" +repage txt:- |
      sed -nE 's/^([0-9]+),0: \([^)]*\) +#([0-9A-F]{6}).*/\1 \2/p' |
      awk -v s="$cell_size" -v c="$colour" '{ pixel[$1] = $2 }
        END { for (column = 0; (column + 1) * s <= NR + 0.5; column++) if (pixel[int((column + 0.25) * s)] == c) print column }' |
      sort) | sort -n
}

# The first colour by clicks, cell by cell; the others by one drag along each row that holds them. A stroke's
# tolerance pulls it onto open cells of its colour in the rows beside it, and a drag pressed on a coloured cell moves
# the picture, as it should: so each stroke, as a player's would, begins on the row's first cell still open.
colour_picture() {
  local index=0 colour row columns first last
  while read -r colour; do
    pick_colour "$index"
    if ((index == 0)); then
      click_cells "$colour"
    else
      while read -r row; do
        columns=($(open_columns "$colour" "$row"))
        ((${#columns[@]})) || continue
        first=${columns[0]} last=${columns[-1]}
        drag "$(cell_x "$first")" "$(cell_y "$row")" "$(cell_right "$last")" "$(cell_y "$row")" $((last - first + 2))
      done < <(picture_cells | awk -v c="$colour" '$3 == c { print $2 }' | sort -un)
    fi
    shot "colour-$index"
    check_log "colouring with the colour $((index + 1))"
    index=$((index + 1))
  done < <(palette_colours)
}

# ---- The play

cmake --install "$root/build/release" --prefix "$scratch/prefix" >/dev/null
prefix=$scratch/prefix

echo "First start: open a picture, zoom, colour it to its end and find it in the library."
start_game
wait_text menu 'Library' "${title_box[@]}" 60 >/dev/null
no_raw_keys menu
check_log "the menu"

click "${picture_cell[@]}"
wait_text tutorial 'Start coloring' "${tutorial_box[@]}" 30 >/dev/null
no_raw_keys tutorial
click "${tutorial_start[@]}"
wait_text board 'zoom' "${title_box[@]}" 15 >/dev/null
shot zoom-0
wheel "${board_centre[@]}" 3
wait_change zoom-0 "the board under the wheel" "${board[@]}" 5
wheel "${board_centre[@]}" -10
sleep 1
echo "  ${SECONDS}s: colouring"
measure_board
colour_picture
[[ $(signature colour-0 "${board[@]}") != $(signature zoom-0 "${board[@]}") ]] || fail "the board stayed still under clicks"
echo "  ${SECONDS}s: coloured"
# The completion plays, then the coin reward pops up; its pill's hint names what this picture paid.
wait_text reward 'earned' "${reward_box[@]}" 40 >/dev/null
no_raw_keys reward
click "${reward_pill[@]}"
hint_text=$(wait_text reward-hint 'coins.*[0-9]' "${hint[@]}" 5)
[[ $hint_text =~ [0-9] && ! $hint_text =~ pays\ ?\. ]] || fail "the reward's coin hint lacks its number: $hint_text"
click "${reward_claim[@]}"
wait_text win 'Color next' "${win_box[@]}" 30 >/dev/null
no_raw_keys win
check_log "the completion and the win window"
click "${back_button[@]}"
wait_text library 'Library' "${title_box[@]}" 30 >/dev/null
# The library hides finished pictures at first; once it shows them, the cell must show the work.
click "${gear[@]}"
wait_text settings 'Settings' "${title_box[@]}" 10 >/dev/null
no_raw_keys settings
click "${hide_finished_switch[@]}"
sleep 0.5
click "${settings_done[@]}"
wait_text library-all 'Library' "${title_box[@]}" 10 >/dev/null
sleep 2
shot library
[[ $(share_of library "${picture_cell_box[@]}" "$finished_red") != 0 ]] ||
  fail "the finished picture's cell does not show it coloured"
[[ $(share_of library "${new_badge_box[@]}" "$new_pink") == 0 ]] || fail "the finished picture is still marked new"

echo "  ${SECONDS}s"
echo "Leave a second picture in progress."
click "${other_cell[@]}"
wait_text other '[Zz]oom' "${title_box[@]}" 30 >/dev/null
wheel "${board_centre[@]}" 4
sleep 1
shot other
# A double click on a cell takes its colour, as the screen's hint says, and colours it.
xdotool mousemove --window "$window" "${board_centre[@]}" click --repeat 2 --delay 120 1
wait_change other "the second picture under the clicks" "${board[@]}" 5
click "${back_button[@]}"
wait_text library-again 'Library' "${title_box[@]}" 30 >/dev/null
check_log "the second picture"
quit_game

echo "  ${SECONDS}s"
echo "Second start, on the work in progress: the banner strip turns by itself and by a drag; the coin hint."
start_game
wait_text works 'My works' "${title_box[@]}" 60 >/dev/null
no_raw_keys works
click "${library_tab[@]}"
wait_text library-3 'Library' "${title_box[@]}" 30 >/dev/null
wait_change library-3 "the banner strip, left to itself," "${banner[@]}" 10
shot strip
# Right after a turn, so that the next one is seconds away: the change must be the drag's.
drag "${banner_drag[0]}" "${banner_drag[2]}" "${banner_drag[1]}" "${banner_drag[2]}" 10
wait_change strip "the banner strip, under a drag," "${banner[@]}" 1
sleep 4
shot strip-2
wait_change strip-2 "the banner strip after the drag" "${banner[@]}" 10
click "${coin_pill[@]}"
hint_text=$(wait_text coin-hint 'coins.*[0-9]' "${hint[@]}" 5)
[[ $hint_text =~ [0-9] && ! $hint_text =~ pays\ ?\. ]] || fail "the coin hint lacks its number: $hint_text"
echo "  hint: $hint_text"
check_log "the second start"
quit_game
check_log "the end"
echo "  ${SECONDS}s"
echo "The installed game played its main road in a real window."
