#!/usr/bin/env bash
# Builds the optimised game and its benchmarks, measures, and prints one "name value" line a figure on standard
# output: first those with a budget (docs/performance.md says how each is taken), then the other benchmarks'.
# Everything else goes to standard error and to build/release/bench-run/. DOTLOOM_BENCH_JOBS limits the build's jobs.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
cd "$root"

readonly benches=(board_bench board_draw_bench menu_list_bench save_bench open_bench voxel_bench startup_bench
  catalogue_bench model_import_bench photo_preview_bench)
readonly repetitions=3 idle_seconds=30 size=540x960
release=$root/build/release
run=$release/bench-run

{
  install_build_packages
  install_packages xvfb xauth xdotool imagemagick jq time
  build release -j"${DOTLOOM_BENCH_JOBS:-$(nproc)}" "${benches[@]}" dotloom dotloom-drive bake bench_content \
    bench_serve bench_works
} >&2
rm -rf "$run"
mkdir -p "$run/shots"

# ---- The benchmarks, each a median of a few repetitions, in a JSON file of its own.
for bench in "${benches[@]}"; do
  echo "Running $bench" >&2
  "$release/$bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_out="$run/$bench.json" --benchmark_out_format=json >>"$run/benchmarks.log" 2>&1
done

# median BENCH NAME FIELD [SCALE]: a median's field, times SCALE.
median() {
  jq -r --arg name "$2_median" --arg field "$3" --argjson scale "${4:-1}" \
    '.benchmarks[] | select(.name == $name) | .[$field] * $scale' "$run/$1.json"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", a / b }'; }
larger() { awk -v a="$1" -v b="$2" 'BEGIN { print (a > b ? a : b) }'; }
figure() { printf '%s %s\n' "$1" "$(awk -v v="$2" 'BEGIN { printf "%.3f", v }')"; }
# The window's figures with a budget, in the order of the table; window_frames.sh prints them by scenario.
readonly window_budget=(window_open_frame_ratio window_voxel_frame_p99_ratio window_board_frame_p99_ratio
  window_scroll_frame_p99_ratio window_startup_overhead_ms window_longest_frame_ms_20000 idle_library_cpu_percent)
window_budgeted() {
  local name
  for name in "${window_budget[@]}"; do awk -v name="$name" '$1 == name' <<<"$1"; done
}
window_others() { awk -v names=" ${window_budget[*]} " 'index(names, " " $1 " ") == 0' <<<"$1"; }

# ---- The main story in the driver, which draws a frame at each step with the software renderer, for its peak.
echo "Playing the main story" >&2
sed "s|SHOTS|$run/shots|" bench/main_story.txt >"$run/main_story.txt"
/usr/bin/time -f '%M' -o "$run/story_peak_kb" "$release/dotloom-drive" --data-dir "$run/story/data" --size "$size" \
  <"$run/main_story.txt" >"$run/story.log" 2>&1
peak_kb=$(tail -n 1 "$run/story_peak_kb")

# ---- A still board in the real program, in a virtual display. The driver first leaves a work under way, and finds
# where its cell lies in the menu that the next launch opens on.
echo "Measuring a still board" >&2
idle=$run/idle/data
printf '%s\n' "until scene MenuScene" "until shown tab_library" "open 20261220_fox" dismiss "paint 5" back \
  "until scene MenuScene" | "$release/dotloom-drive" --data-dir "$idle" --size "$size" >>"$run/idle.log" 2>&1
cell=$(printf '%s\n' "until scene MenuScene" "until shown progress_list/grid/cell" tree |
  "$release/dotloom-drive" --data-dir "$idle" --size "$size" 2>>"$run/idle.log" |
  sed -nE 's/^ *cell \[([0-9]+) ([0-9]+) ([0-9]+)x([0-9]+)\].*/\1 \2 \3 \4/p')
[[ -n $cell ]] || fail "the menu showed no work under way: see $run/idle.log"
read -r cell_x cell_y cell_w cell_h <<<"$cell"  # The first cell.
still=$(xvfb-run -a -s '-screen 0 1280x1280x24' bench/idle_cpu.sh "$release/dotloom" "$idle" \
  $((cell_x + cell_w / 2)) $((cell_y + cell_h / 2)) "$idle_seconds" "$run/shots/still_board.png")
read -r idle_percent idle_peak_kb <<<"$still"

# ---- The real program in a window, with the software renderer, against the yardstick frame in the same window.
echo "Measuring frames in a window" >&2
window_figures=$(LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x1280x24' bench/window_frames.sh "$release" \
  "$run/window" 2>>"$run/window.log")

# ---- The figures with a budget, in the order of the table.
figure tap_cost_ratio "$(ratio "$(median board_bench Tap/200/iterations:400 real_time)" \
  "$(median board_bench Tap/25/iterations:400 real_time)")"
figure stroke_step_p99_ms "$(median board_bench StrokeFrame p99_ms)"
board_frame=$(larger "$(median board_draw_bench BoardFrame/266/manual_time real_time)" \
  "$(median board_draw_bench BoardFrame/24/manual_time real_time)")
figure board_draw_ratio "$(ratio "$board_frame" "$(median board_draw_bench SevenQuadsFrame/manual_time real_time)")"
figure scroll_cost_ratio "$(median menu_list_bench ScrollCost/iterations:1 ratio)"
figure scroll_step_p99_ms "$(median menu_list_bench ScrollCost/iterations:1 p99_us_50000 0.001)"
figure autosave_main_ms_20000 "$(median save_bench Autosave/20000/1/200/iterations:20/manual_time real_time)"
figure autosave_total_ms_2000 "$(median save_bench Autosave/2000/1/200/iterations:20/manual_time total_ms)"
figure first_open_ms "$(median open_bench FirstOpen/iterations:5/manual_time real_time)"
figure startup_overhead_undrawn_ms "$(median startup_bench LaunchToLibrary/iterations:5/manual_time real_time)"
figure idle_cpu_percent "$idle_percent"
figure peak_rss_mb "$(awk -v kb="$peak_kb" 'BEGIN { print kb / 1024 }')"
window_budgeted "$window_figures"

# ---- The other benchmarks, the window's first.
window_others "$window_figures"
figure startup_cpu_ms "$(median startup_bench LaunchToLibrary/iterations:5/manual_time cpu_ms)"
figure still_board_peak_rss_mb "$(awk -v kb="$idle_peak_kb" 'BEGIN { print kb / 1024 }')"
figure board_build_ms "$(median board_bench BuildBoard real_time)"
figure autosave_total_ms_20000 "$(median save_bench Autosave/20000/1/200/iterations:20/manual_time total_ms)"
figure save_at_once_ms_20000 "$(median save_bench Autosave/20000/0/200/iterations:20/manual_time real_time)"
figure first_save_main_ms_20000 "$(median save_bench FirstSave/20000/1/iterations:10/manual_time real_time)"
figure model_autosave_main_ms_20000 "$(median save_bench ModelAutosave/20000/1/iterations:10/manual_time real_time)"
figure leave_main_ms_20000 "$(median save_bench Leave/20000/iterations:10/manual_time real_time)"
figure model_leave_main_ms_20000 "$(median save_bench ModelLeave/20000/1/iterations:10/manual_time real_time)"
figure add_photo_main_ms_20000 "$(median save_bench AddPhoto/20000/1/iterations:10/manual_time real_time)"
figure leave_kill_window_ms_20000 "$(median save_bench LeaveKillWindow/20000/1/iterations:10/manual_time real_time)"
figure model_first_save_main_ms_20000 "$(median save_bench ModelFirstSave/20000/1/iterations:10/manual_time real_time)"
figure restart_first_save_main_ms_20000 "$(median save_bench RestartFirstSave/20000/1/iterations:10/manual_time real_time)"
figure check_after_sync_ms_20000 "$(median save_bench CheckAfterSync/20000/1/iterations:5/manual_time real_time)"
figure merge_end_main_ms_20000 "$(median save_bench MergeEndWrites/20000/1/iterations:10/manual_time real_time)"
figure cloud_index_copy_main_ms_20000 "$(median save_bench CloudIndexCopy/20000/1/iterations:10/manual_time real_time)"
figure rebuilt_work_main_ms_20000 "$(median save_bench RebuiltWork/20000/iterations:10/manual_time real_time)"
figure delete_main_ms_20000 "$(median save_bench DeleteWork/20000/iterations:10/manual_time real_time)"
figure index_copy_upkeep_ms_20000 "$(median save_bench IndexCopyUpkeep/20000/iterations:2000/manual_time real_time 0.001)"
figure lasso_ms "$(median board_bench Lasso real_time)"
figure board_frame_draw_calls_count "$(median board_draw_bench BoardFrame/266/manual_time draw_calls)"
figure scroll_step_300_p99_ms "$(median menu_list_bench ScrollCost/iterations:1 p99_us_300 0.001)"
figure voxel_build_ms "$(median voxel_bench OpenTwentyThousandCubes/iterations:5 real_time)"
figure voxel_turn_step_ms "$(median voxel_bench TurningFrame real_time 0.001)"
figure voxel_draw_calls_count "$(median voxel_bench TurningFrame draw_calls_main_camera)"
figure model_autosave_shot_ms_20000 "$(median voxel_bench AutosaveShot/iterations:20/manual_time real_time)"
figure model_autosave_shot_part_ms_20000 "$(median voxel_bench AutosaveShotPart/iterations:20/manual_time real_time)"
figure catalogue_load_ms "$(median catalogue_bench LoadCatalogueFromCache/50000/real_time real_time)"
figure model_import_ms "$(median model_import_bench BM_ImportModel real_time)"
figure photo_preview_ms "$(median photo_preview_bench LargestPreview real_time)"
