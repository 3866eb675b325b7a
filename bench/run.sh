#!/usr/bin/env bash
# The benchmark command: measures the quiz and the intro side by side with a bare Qt Widgets
# window in one run (so the machine's own noise cancels out in the ratios) and prints a table of
# each figure, its goal and PASS or MISS. Takes about four minutes. Not part of the test command.
# Usage: bash bench/run.sh [RUNS]   (RUNS: start-up runs of each program, 10 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
bash scripts/setup.sh
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target velgo splash velgo-teacher ship_sample bare_window startwatch steps_latency append_cost golos_latency results_open level_lesson archive_cost list_lesson >/dev/null

root=$(pwd)
bin=$root/build/bench
. scripts/display.sh
. scripts/pipewire.sh
work=$(mktemp -d /tmp/velgo-bench.XXXXXX)
kept=()
finish() {
  local pid
  for pid in "${kept[@]}"; do kill "$pid" 2>/dev/null || true; done
  velgo_stop_pulse
  velgo_stop_pipewire
  velgo_stop_display
  rm -rf "$work"
}
trap finish EXIT
velgo_start_display
velgo_start_pulse
cp -r "${VELGO_BENCH_SHIP:-build/ship}" "$work/ship"
cd "$work/ship"
# Every program measured here gets a home of its own: nothing is read from the user's settings,
# and the teacher's program remembers its base folder there, not in the user's ~/.config.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
# The exercise's lesson (the first of the list) gets one colour per picture, task N red N*20, in
# the sample's own format (400 x 300, 8 bits, RLE), so the bench tells from the screen which task
# a question asks and answers it as a pupil would.
first_lesson=$(head -n1 menu.txt | iconv -f cp1251 -t utf-8 | tr -d '\r')
for picture in "$first_lesson"/*.bmp; do
  n=$(basename "$picture" .bmp)
  convert -size 400x300 "xc:rgb($((n * 20)),40,200)" -type palette -colors 256 -compress RLE "BMP3:$picture"
done

log() { echo "[bench $(date +%T)] $*" >&2; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hwm_mib() { awk '/VmHWM/ { printf "%.1f\n", $2 / 1024 }' "/proc/$1/status"; }
clk=$(getconf CLK_TCK)
dpi=$(xprop -root RESOURCE_MANAGER 2>/dev/null | grep -o 'Xft.dpi:[[:space:]]*[0-9.]*' | awk '{print $NF}' || true)
dpi=${dpi:-96}
scaled() { awk -v v="$1" -v dpi="$dpi" 'BEGIN { x = v * dpi / 120; printf "%d\n", int(x + 0.5) }'; }
# cell WINDOW STRIP_Y N: a click on grid cell N (from 1, five to a row) of the strip at STRIP_Y.
cell() {
  xdotool mousemove --window "$1" $(($(scaled $((1 + ($3 - 1) % 5 * 151))) + 40)) $(($2 + $(scaled $((1 + ($3 - 1) / 5 * 25))) + 8)) click 1
}
# asked_task WINDOW: the task the running question asks, from its picture's colour on the screen.
asked_task() {
  local x y rgb
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $NF}')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $NF}')
  import -window root "$work/screen.png"
  rgb=$(convert "$work/screen.png" -crop "1x1+$((x + $(scaled 416) + 40))+$((y + 40))" -depth 8 txt:- | awk 'NR == 2 { print $2 }' | tr -d '()' | cut -d, -f1-3)
  if [[ $rgb =~ ^([0-9]+),40,200$ ]]; then echo $((BASH_REMATCH[1] / 20)); else echo 0; fi
}
# click WINDOW X Y W H: the middle of a control at design place X,Y, size W x H, in the window.
click() {
  xdotool mousemove --window "$1" $(($(scaled "$2") + $(scaled "$4") / 2)) $(($(scaled "$3") + $(scaled "$5") / 2)) click 1
}
# start PROGRAM...: started through the watcher and left running; sets PID.
start() {
  "$bin/startwatch" --keep --pid-file "$work/pid" "$@" >/dev/null
  PID=$(cat "$work/pid")
  kept+=("$PID")
}
stop() { kill "$1" 2>/dev/null || true; for _ in $(seq 1 30); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done; }
# cpu_percent PID SECONDS: share of one core the process used over that time.
cpu_percent() {
  local a b
  a=$(ticks "$1"); sleep "$2"; b=$(ticks "$1")
  awk -v t=$((b - a)) -v hz="$clk" -v s="$2" 'BEGIN { printf "%.2f\n", 100 * t / hz / s }'
}

# 1. Start-up, interleaved.
log "start-up: $runs runs each of the bare window, velgo, splash and velgo-teacher on the sample"
: >"$work/ratios-velgo"; : >"$work/ratios-splash"; : >"$work/ratios-teacher"; : >"$work/cpu-teacher"; : >"$work/cpu-velgo"; : >"$work/cpu-splash"; : >"$work/cpu-bare"; : >"$work/bare"; : >"$work/velgo"; : >"$work/splash"
for i in $(seq 1 "$runs"); do
  read -r b bc < <("$bin/startwatch" "$bin/bare_window")
  read -r v vc < <("$bin/startwatch" ./velgo)
  read -r s sc < <("$bin/startwatch" ./splash)
  read -r t tc < <("$bin/startwatch" ./velgo-teacher "$PWD")
  awk -v a="$t" -v b="$b" 'BEGIN { print a / b }' >>"$work/ratios-teacher"
  awk -v a="$tc" -v b="$bc" 'BEGIN { print a / b }' >>"$work/cpu-teacher"
  echo "$b" >>"$work/bare"; echo "$v" >>"$work/velgo"; echo "$s" >>"$work/splash"
  awk -v a="$v" -v b="$b" 'BEGIN { print a / b }' >>"$work/ratios-velgo"
  awk -v a="$s" -v b="$b" 'BEGIN { print a / b }' >>"$work/ratios-splash"
  awk -v a="$vc" -v b="$bc" 'BEGIN { print a / b }' >>"$work/cpu-velgo"
  awk -v a="$sc" -v b="$bc" 'BEGIN { print a / b }' >>"$work/cpu-splash"
  echo "$bc" >>"$work/cpu-bare"
  sleep 0.3
done
start_bare=$(median <"$work/bare"); start_velgo=$(median <"$work/velgo"); start_splash=$(median <"$work/splash")
# What each has loaded when it first paints: the program is stopped at that moment and its memory
# map read.
"$bin/startwatch" --maps "$work/maps-bare" "$bin/bare_window" >/dev/null
"$bin/startwatch" --maps "$work/maps-teacher" ./velgo-teacher "$PWD" >/dev/null
maps_bare=$(sort -u "$work/maps-bare" | wc -l); maps_teacher=$(sort -u "$work/maps-teacher" | wc -l)
ratio_velgo=$(median <"$work/ratios-velgo"); ratio_splash=$(median <"$work/ratios-splash")
ratio_teacher=$(median <"$work/ratios-teacher")
cpu_bare=$(median <"$work/cpu-bare"); cpu_velgo=$(median <"$work/cpu-velgo"); cpu_splash=$(median <"$work/cpu-splash")
cpu_teacher=$(median <"$work/cpu-teacher")

# 2. Idle CPU and peak memory: the quiz waits at the start, then on its first question, then a
# whole exercise is played through the window.
log "velgo: 30 s idle at the start"
start ./velgo
velgo=$PID
sleep 2
idle_start=$(cpu_percent "$velgo" 30)
win=$(xdotool search --all --pid "$velgo" --onlyvisible --name '^Velgo$' | head -n1)
log "velgo: to the first question"
click "$win" 16 0 81 25 # Загрузка
box=""
for _ in $(seq 1 50); do
  box=$(xdotool search --all --pid "$velgo" --onlyvisible --name '^Давайте познакомимся !$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
xdotool windowactivate --sync "$box" 2>/dev/null || true
sleep 0.3
xdotool type --delay 50 Bench
xdotool key Return
sleep 0.8
xdotool mousemove --window "$win" $(($(scaled 24) + 30)) $(($(scaled 56) + 6)) click 1
sleep 0.3
click "$win" 16 240 163 25 # Вывести задание
sleep 0.5
mem_velgo_silent=$(hwm_mib "$velgo") # everything but the sound library, which the first sound loads
click "$win" 256 112 137 41 # НАЧИНАЕМ
sleep 0.5
click "$win" 256 264 153 33 # Дальше
sleep 3
log "velgo: 30 s waiting on a question"
idle_question=$(cpu_percent "$velgo" 30)
strip_y=$(($(xwininfo -id "$win" | awk '/Height:/ {print $NF}') - $(scaled 209)))
# Each question answered as a pupil does: the right cell, and on three of them a wrong one first
# (ten right and three wrong make 170 points).
for k in $(seq 1 10); do
  task=$(asked_task "$win")
  [ "$task" -ge 1 ] || log "warning: question $k shows no task's picture"
  case $k in
    2 | 5 | 8) cell "$win" "$strip_y" $((task % 8 + 1)); sleep 0.3 ;;
  esac
  cell "$win" "$strip_y" "$task"
  sleep 0.3
  click "$win" 256 264 153 33
  sleep 2.4
done
if [ -s rezultat.txt ]; then
  line=$(iconv -f cp1251 -t utf-8 rezultat.txt | tail -n1 | tr -d '\r')
  log "the exercise ended: $line"
  [[ $line == *"-170  баллов."* ]] || log "warning: ten right and three wrong answers make 170 points"
else
  log "warning: the exercise did not reach its end (no rezultat.txt)"
fi
mem_velgo=$(hwm_mib "$velgo")
stop "$velgo"

log "bare window and splash: peak memory, the splash's CPU while its clip plays"
start "$bin/bare_window"
bare=$PID
sleep 2
bwin=$(xdotool search --all --pid "$bare" --onlyvisible --name '^bare$' | head -n1)
xdotool mousemove --window "$bwin" 40 20 click 1
sleep 0.5
mem_bare=$(hwm_mib "$bare")
stop "$bare"
start ./splash
splash=$PID
sleep 5
log "splash: 20 s of its clip"
cpu_splash_clip=$(cpu_percent "$splash" 20)
mem_splash=$(hwm_mib "$splash")
stop "$splash"

# 3. The results file, the voice and the two heavy clicks.
log "results file appends"
eval "$("$bin/append_cost" | awk '{ print $1 "=" $2 }')"
log "results view with answers"
eval "$("$bin/results_open" | awk 'NF == 2 && $1 ~ /^answers_/ { print $1 "=" $2 }')"
log "lesson archive: export and import"
eval "$("$bin/archive_cost" | awk '{ print $1 "=" $2 }')"
log "golos latency"
golos_ms=$("${VELGO_BENCH_GOLOS:-$bin/golos_latency}" | sed -n 's/.*median \([0-9.]*\) ms.*/\1/p')
log "Show task and Next"
eval "$("$bin/steps_latency" | awk '{ print $1 "=" $2 }')"
strace -f -qq -e trace=openat -o "$work/opens" "$bin/steps_latency" --once >/dev/null 2>&1 || true
opens_txt=$(grep '/L/[0-9]*\.txt"' "$work/opens" | grep -c O_RDONLY || true)
opens_bmp=$(grep '/L/[0-9]*\.bmp"' "$work/opens" | grep -c O_RDONLY || true)
log "levelling a lesson of 35 spoken questions, and the checker over it"
eval "$("$bin/level_lesson" | awk 'NF == 2 { print $1 "=" $2 }')"
log "a lesson from a 35-line list: read, spoken, levelled, pictures made ready"
eval "$(QT_QPA_PLATFORM=offscreen "$bin/list_lesson" | awk 'NF == 2 { print $1 "=" $2 }')"
log "golos latency on PipeWire"
velgo_stop_pulse
velgo_start_pipewire
golos_pw_ms=$("${VELGO_BENCH_GOLOS:-$bin/golos_latency}" | sed -n 's/.*median \([0-9.]*\) ms.*/\1/p')
velgo_stop_pipewire

# The table.
row() { # figure value goal verdict
  printf '| %-52s | %-22s | %-14s | %-4s |\n' "$1" "$2" "$3" "$4"
}
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g ? "PASS" : "MISS") }'; }
echo
echo "Velgo benchmark, $(date '+%Y-%m-%d %H:%M'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
row figure value goal result
row "---" "---" "---" "---"
row "start-up, bare window (median of $runs)" "${start_bare} ms" "" ""
row "start-up, velgo (median of per-run ratios)" "${start_velgo} ms, ${ratio_velgo} x" "<= 1.15 x" "$(verdict "$ratio_velgo" 1.15)"
row "start-up, splash (median of per-run ratios)" "${start_splash} ms, ${ratio_splash} x" "<= 1.15 x" "$(verdict "$ratio_splash" 1.15)"
row "start-up, velgo-teacher on the sample (median of ratios)" "${ratio_teacher} x" "<= 1.3 x" "$(verdict "$ratio_teacher" 1.3)"
row "shared objects at first paint: velgo-teacher / bare" "${maps_teacher} / ${maps_bare}" "report" ""
mem_ratio=$(awk -v a="$mem_velgo" -v b="$mem_bare" 'BEGIN { printf "%.2f", a / b }')
mem_ratio_silent=$(awk -v a="$mem_velgo_silent" -v b="$mem_bare" 'BEGIN { printf "%.2f", a / b }')
mem_ratio_splash=$(awk -v a="$mem_splash" -v b="$mem_bare" 'BEGIN { printf "%.2f", a / b }')
row "start-up CPU time, bare window (median)" "${cpu_bare} ms" "" ""
row "start-up CPU time, velgo (median of per-run ratios)" "${cpu_velgo} x" "<= 1.15 x" "$(verdict "$cpu_velgo" 1.15)"
row "start-up CPU time, splash (median of per-run ratios)" "${cpu_splash} x" "<= 1.15 x" "$(verdict "$cpu_splash" 1.15)"
row "start-up CPU time, velgo-teacher (median of per-run ratios)" "${cpu_teacher} x" "report" ""
row "peak memory, bare window" "${mem_bare} MiB" "" ""
row "peak memory, velgo before its first sound" "${mem_velgo_silent} MiB, ${mem_ratio_silent} x" "report" ""
row "peak memory, velgo after a whole exercise" "${mem_velgo} MiB, ${mem_ratio} x" "<= 1.25 x" "$(verdict "$mem_ratio" 1.25)"
row "peak memory, splash with its clip playing" "${mem_splash} MiB, ${mem_ratio_splash} x" "<= 1.25 x" "$(verdict "$mem_ratio_splash" 1.25)"
row "CPU, velgo waiting at the start (30 s)" "${idle_start} % of a core" "<= 0.2 %" "$(verdict "$idle_start" 0.2)"
row "CPU, velgo waiting on a question (30 s)" "${idle_question} % of a core" "<= 0.2 %" "$(verdict "$idle_question" 0.2)"
row "CPU, splash playing its clip (20 s)" "${cpu_splash_clip} % of a core" "<= 1 %" "$(verdict "$cpu_splash_clip" 1)"
append_ratio=$(awk -v a="$append_huge_us" -v b="$append_small_us" 'BEGIN { printf "%.2f", a / b }')
row "append a result, 1 KB file (median of 21)" "${append_small_us} us" "" ""
row "append a result, 1 GB file (median of 21)" "${append_huge_us} us, ${append_ratio} x" "<= 1.2 x" "$(verdict "$append_ratio" 1.2)"
row "golos to first sound at the sink (median of 20)" "${golos_ms:-none} ms" "<= 30 ms" "$(verdict "${golos_ms:-999}" 30)"
row "the same on PipeWire's PulseAudio service" "${golos_pw_ms:-none} ms" "<= 30 ms" "$(verdict "${golos_pw_ms:-999}" 30)"
row "results + answers, 100 000 each: open and show" "${answers_open_ms} ms" "< 1000 ms" "$(verdict "$answers_open_ms" 999)"
row "the same until every row shows its lesson (read behind the table)" "${answers_filled_ms} ms" "report" ""
row "per-question view of one lesson over them" "${answers_questions_ms} ms" "< 200 ms" "$(verdict "$answers_questions_ms" 199)"
row "lesson archive: export of the sample's 14 tasks (median)" "${archive_export_ms} ms" "< 1000 ms" "$(verdict "$archive_export_ms" 999)"
row "lesson archive: import (unpack, check, add) (median)" "${archive_import_ms} ms" "< 1000 ms" "$(verdict "$archive_import_ms" 999)"
row "lesson archive: archive size / the lesson's files" "$((archive_bytes / 1024)) KB / $((archive_lesson_bytes / 1024)) KB" "report" ""
row "\"Вывести задание\", 35 tasks, click to painted" "${show_task_ms} ms" "report" ""
row "\"Дальше\", 4000 x 3000 picture, less the pause" "${next_ms} ms" "report" ""
row "\"Выровнять громкость\", 35 spoken questions (median of 5)" "${level_lesson_ms} ms" "< 3 s" "$(verdict "$level_lesson_ms" 2999)"
row "\"Занятие из списка\", 35 lines to a lesson ready to play (median of 5)" "${list_lesson_ms} ms" "< 10 s" "$(verdict "$list_lesson_ms" 9999)"
row "checker on that lesson, loudness measured / not" "${check_before_ms} / ${check_plain_before_ms} ms" "report" ""
row "files read by one of each: N.txt / N.bmp" "${opens_txt} / ${opens_bmp}" "35 / 1" "$([ "$opens_txt" = 35 ] && [ "$opens_bmp" = 1 ] && echo PASS || echo MISS)"
