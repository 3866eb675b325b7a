# Sourced by the end-to-end scripts: a fresh copy of the ship folder, a display (the test
# command's, or one of our own), windows found by name, clicks at design positions, screenshots.
# Every process started here is stopped when the script exits, however it exits.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/display.sh"

E2E_PIDS=()
E2E_TMP=""
E2E_SHOTS=""
E2E_BARE=""
E2E_NAME=$(basename "$0" .sh)

e2e_log() { echo "[$E2E_NAME $(date +%T)] $*"; }

e2e_fail() {
  echo "[$E2E_NAME] FAIL: $*" >&2
  if [ -n "$E2E_SHOTS" ] && [ -n "${DISPLAY:-}" ]; then
    e2e_shot failure || true
  fi
  local log
  for log in "$E2E_TMP"/*.log; do
    [ -s "$log" ] || continue
    echo "--- $log" >&2
    cat "$log" >&2
  done
  exit 1
}

e2e_cleanup() {
  local i pid
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${E2E_PIDS[i]}
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]}"; do
    for _ in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  velgo_stop_display
  [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
  return 0
}

# e2e_begin SHIP_DIR SHOTS_DIR [bare]: the ship folder copied into a fresh temporary folder (the
# current folder from then on), the display made ready, the screenshot folder created. With
# "bare" the display is always one of our own with no window manager at all.
e2e_begin() {
  local ship=$1
  E2E_SHOTS=$2
  E2E_BARE=${3:-}
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM HUP PIPE
  [ -x "$ship/velgo" ] && [ -x "$ship/splash" ] || e2e_fail "no programs in $ship"
  mkdir -p "$E2E_SHOTS"
  rm -f "$E2E_SHOTS/$E2E_NAME"-*.png
  E2E_TMP=$(mktemp -d /tmp/velgo-e2e.XXXXXX)
  mkdir "$E2E_TMP/run"
  cp -r "$ship/." "$E2E_TMP/run/"
  cd "$E2E_TMP/run"
  e2e_display
  E2E_DPI=$(e2e_dpi)
}

# The display the test was given when it answers (unless bare); otherwise one of our own (the
# test command gives none, so each test has its own).
e2e_display() {
  local had=${DISPLAY:-}
  velgo_start_display "$E2E_BARE" || e2e_fail "no display"
  [ -n "$E2E_BARE" ] || velgo_wait_wm || e2e_fail "no window manager"
  [ "$DISPLAY" = "$had" ] || e2e_log "own display $DISPLAY${E2E_BARE:+, no window manager}"
}

# e2e_start NAME PROGRAM: starts the program from the current folder; its pid goes to E2E_PID.
e2e_start() {
  local name=$1 program=$2
  "./$program" >"$E2E_TMP/$name.log" 2>&1 &
  E2E_PID=$!
  E2E_PIDS+=("$E2E_PID")
}

# e2e_wait_window TITLE SECONDS [PID]: prints the id of the visible window with exactly this
# title (of that process, when given) once it is there.
e2e_wait_window() {
  local title=$1 seconds=$2 pid=${3:-} found
  local args=(--onlyvisible --name "^${title}\$")
  [ -n "$pid" ] && args=(--all --pid "$pid" "${args[@]}")
  for _ in $(seq 1 $((seconds * 10))); do
    found=$(xdotool search "${args[@]}" 2>/dev/null | head -n1 || true)
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "no window \"$title\" within ${seconds} s"
}

# e2e_wait_no_window TITLE SECONDS PID: waits until the process shows no such window.
e2e_wait_no_window() {
  local title=$1 seconds=$2 pid=$3
  for _ in $(seq 1 $((seconds * 10))); do
    xdotool search --all --pid "$pid" --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  e2e_fail "window \"$title\" still there after ${seconds} s"
}

# e2e_wait_exit PID SECONDS: the process has ended within that time.
e2e_wait_exit() {
  local pid=$1 seconds=$2
  for _ in $(seq 1 $((seconds * 10))); do
    if ! kill -0 "$pid" 2>/dev/null || [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" = Z ]; then
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "process $pid still running after ${seconds} s"
}

e2e_window_pid() {
  xprop -id "$1" _NET_WM_PID | awk '{print $NF}'
}

# Window size and place on the root window: sets WIN_X WIN_Y WIN_W WIN_H.
e2e_geometry() {
  local info
  info=$(xwininfo -id "$1")
  WIN_X=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  WIN_Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  WIN_W=$(awk '/Width:/ {print $NF}' <<<"$info")
  WIN_H=$(awk '/Height:/ {print $NF}' <<<"$info")
}

# The windows were laid out at 120 pixels per inch and Qt scales them by its logical DPI over
# 120: Xft.dpi when the X resources give one, 96 otherwise.
e2e_dpi() {
  local dpi
  dpi=$(xprop -root RESOURCE_MANAGER 2>/dev/null | grep -o 'Xft.dpi:[[:space:]]*[0-9.]*' | awk '{print $NF}' || true)
  echo "${dpi:-96}"
}

# e2e_scaled DESIGN_PIXELS: the same rounding as the programs use.
e2e_scaled() {
  awk -v v="$1" -v dpi="$E2E_DPI" 'BEGIN { x = v * dpi / 120; printf "%d\n", (x < 0 ? -int(-x + 0.5) : int(x + 0.5)) }'
}

# e2e_click WINDOW X Y: a left click at pixel X,Y inside the window.
e2e_click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# e2e_click_control WINDOW PARENT_X PARENT_Y X Y W H: a click in the middle of a control placed
# at design X,Y with design size W × H inside a parent whose top left is at pixel PARENT_X,PARENT_Y.
e2e_click_control() {
  local win=$1
  shift
  # shellcheck disable=SC2046
  e2e_click "$win" $(e2e_control_xy "$@")
}

# e2e_control_xy PARENT_X PARENT_Y X Y W H: the pixel in the middle of such a control, as "X Y".
e2e_control_xy() {
  local px=$1 py=$2 x=$3 y=$4 w=$5 h=$6
  echo "$((px + $(e2e_scaled "$x") + $(e2e_scaled "$w") / 2)) $((py + $(e2e_scaled "$y") + $(e2e_scaled "$h") / 2))"
}

# e2e_focus WINDOW: the window activated and holding the input focus; a key sent before that
# goes nowhere. The window manager is asked again now and then, in case it was busy.
e2e_focus() {
  local win=$1 focused
  for _ in $(seq 1 20); do
    xdotool windowactivate "$win" 2>/dev/null || true
    for _ in $(seq 1 10); do
      focused=$(xdotool getwindowfocus -f 2>/dev/null || true)
      [ "$focused" = "$win" ] && return 0
      sleep 0.05
    done
  done
  e2e_fail "window $win did not get the input focus (it is with ${focused:-nobody})"
}

# e2e_type TEXT: typed into the focused (empty) field, character by character (UTF-8 is fine;
# the display has the Russian letters on its keyboard, scripts/display.sh).
e2e_type() {
  xdotool type --delay 50 -- "$1"
}

# e2e_start_splash SHOT: starts the intro from the current folder, lets it show for a moment and
# takes the screenshot SHOT; sets SPLASH (its pid), SPLASH_WIN, WIN_X..WIN_H, and SIDE_COLOUR,
# the colour left of the clip area, halfway down.
e2e_start_splash() {
  e2e_start splash splash
  SPLASH=$E2E_PID
  SPLASH_WIN=$(e2e_wait_window "Привет !" 15 "$SPLASH")
  sleep 1.5
  e2e_geometry "$SPLASH_WIN"
  e2e_shot "$1"
  SIDE_COLOUR=$(e2e_pixel "$E2E_LAST_SHOT" $((WIN_X + 5)) $((WIN_Y + WIN_H / 2)))
}

# e2e_click_splash_ok: a click on "OK", 16,8 into the intro's bottom strip (65 design pixels
# high); the intro has ended within 5 s.
e2e_click_splash_ok() {
  e2e_click_control "$SPLASH_WIN" 0 $((WIN_H - $(e2e_scaled 65))) 16 8 97 49
  e2e_wait_exit "$SPLASH" 5
}

# e2e_find_quiz SECONDS: the quiz window whose process runs in the current folder (the one the
# intro started); sets QUIZ_WIN and QUIZ_PID, and the process is stopped with the others.
e2e_find_quiz() {
  local here w pid
  here=$(pwd -P)
  QUIZ_WIN="" QUIZ_PID=""
  for _ in $(seq 1 $(($1 * 10))); do
    for w in $(xdotool search --onlyvisible --name '^Velgo$' 2>/dev/null || true); do
      pid=$(e2e_window_pid "$w")
      if [[ $pid =~ ^[0-9]+$ ]] && [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$here" ]; then
        QUIZ_WIN=$w QUIZ_PID=$pid
      fi
    done
    if [ -n "$QUIZ_WIN" ]; then
      E2E_PIDS+=("$QUIZ_PID")
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "no quiz window \"Velgo\" of a process in $here within $1 s"
}

# e2e_shot NAME: the whole screen into SHOTS/<test>-NAME.png; prints the path.
e2e_shot() {
  local path="$E2E_SHOTS/$E2E_NAME-$1.png"
  import -window root "$path"
  e2e_log "screenshot $path"
  E2E_LAST_SHOT=$path
}

# e2e_pixel PNG X Y: the colour at that point as r,g,b.
e2e_pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | awk 'NR == 2 { print $2 }' | tr -d '()' | cut -d, -f1-3
}

# e2e_quiz_load WIN PID NAME: "Загрузка" in the quiz window WIN (process PID), the name typed into
# its name box and confirmed; returns once the box has gone.
e2e_quiz_load() {
  local win=$1 quiz=$2 pupil=$3 box
  e2e_click_control "$win" 0 0 16 0 81 25
  box=$(e2e_wait_window "Давайте познакомимся !" 10 "$quiz")
  e2e_focus "$box"
  e2e_type "$pupil"
  xdotool key Return
  e2e_wait_no_window "Давайте познакомимся !" 10 "$quiz"
}

# e2e_quiz_begin WINDOW PID PUPIL: the quiz window maximized, the name typed, the first lesson of
# the list chosen, Show task, Begin; sets STRIP_Y, the top of the bottom strip with the grid.
e2e_quiz_begin() {
  local win=$1 quiz=$2 pupil=$3
  for _ in $(seq 1 50); do
    xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT && break
    sleep 0.1
  done
  xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ || e2e_fail "the quiz window is not maximized"
  sleep 0.5
  e2e_geometry "$win"
  # Panel3 (the control column) starts at the window's top left; Panel1, the bottom strip with
  # the grid, is 209 design pixels high.
  STRIP_Y=$((WIN_H - $(e2e_scaled 209)))

  # Load: the name box, then the lesson list.
  e2e_quiz_load "$win" "$quiz" "$pupil"
  sleep 0.3
  e2e_shot loaded

  # The first lesson of the list: a click into the list's first line; Show task, then Begin.
  e2e_click "$win" $(($(e2e_scaled 24) + 30)) $(($(e2e_scaled 56) + 6))
  sleep 0.3
  e2e_click_control "$win" 0 0 16 240 163 25
  sleep 0.5
  e2e_shot task-shown
  e2e_click_control "$win" 0 0 256 112 137 41
  sleep 0.5
}

# e2e_quiz_next WINDOW: a click on "Дальше" (the attention sound, then a 2 s pause).
e2e_quiz_next() {
  e2e_click_control "$1" 0 0 256 264 153 33
}

# e2e_quiz_cell WINDOW CELL: a click on grid cell CELL (numbered from 1, five to a row).
e2e_quiz_cell() {
  # shellcheck disable=SC2046
  e2e_click "$1" $(e2e_quiz_cell_xy "$2")
}

# e2e_quiz_cell_xy CELL: the pixel in the middle of that cell, as "X Y".
e2e_quiz_cell_xy() {
  local column=$((($1 - 1) % 5)) row=$((($1 - 1) / 5))
  e2e_control_xy 0 "$STRIP_Y" $((1 + column * 151)) $((1 + row * 25)) 150 24
}

# e2e_quiz_end WINDOW FOLDER: the eleventh "Дальше" ends the exercise; checks that FOLDER has
# no rezultat.txt before it and exactly one line after it, in the result line's format, and
# sets RESULT_LINE to that line (as UTF-8) and SCORE to its score.
e2e_quiz_end() {
  local win=$1 folder=$2 results="" line pattern
  [ -z "$(find "$folder" -maxdepth 1 -iname rezultat.txt)" ] || e2e_fail "the exercise ended before the eleventh \"Дальше\""
  e2e_quiz_next "$win"
  for _ in $(seq 1 100); do
    results=$(find "$folder" -maxdepth 1 -iname rezultat.txt | head -n1)
    [ -n "$results" ] && break
    sleep 0.1
  done
  [ -n "$results" ] || e2e_fail "no rezultat.txt in $folder 10 s after the last \"Дальше\""
  sleep 0.5
  e2e_shot ended

  [ "$(tr -cd '\n' <"$results" | wc -c)" = 1 ] || e2e_fail "rezultat.txt does not hold exactly one line"
  [ "$(tail -c 2 "$results" | od -An -tx1 | tr -d ' ')" = 0d0a ] || e2e_fail "the result line does not end in CR LF"
  line=$(iconv -f cp1251 -t utf-8 "$results") || e2e_fail "rezultat.txt is not Windows-1251 text"
  line=${line%$'\r'}
  e2e_log "result line: $line"
  # The name cannot end in a hyphen here, so "Vova--100" reads as Vova and -100.
  pattern="^[^,]+,[0-9]{1,2}:[0-9]{2}:[0-9]{2}( ?[^,]*)?,[^,]*[^,-]-(-?[0-9]+)  баллов\.\$"
  [[ $line =~ $pattern ]] || e2e_fail "the result line \"$line\" is not date,time,name-score  баллов."
  RESULT_LINE=$line SCORE=${BASH_REMATCH[2]}
}

# e2e_quiz_wrong_exercise WINDOW PID PUPIL FOLDER: a whole exercise in the quiz window, as a
# pupil does it: the name, the first lesson, Show task, Begin, ten questions each answered with a
# click on a cell beyond the lesson's answers (so never right, and each click judges that cell
# once: the score is known, -100), the end; then the one result line of FOLDER/rezultat.txt is
# checked for its format and that score.
e2e_quiz_wrong_exercise() {
  local win=$1 quiz=$2 pupil=$3 folder=$4 k
  e2e_quiz_begin "$win" "$quiz" "$pupil"
  # Answers in rows 3 and 4: no lesson used here has that many tasks.
  # The click comes well after the 2 s pause: on a loaded machine the pause starts and ends late,
  # and a click in it is dropped, as it should be.
  for k in $(seq 0 9); do
    e2e_quiz_next "$win"
    sleep 3
    e2e_quiz_cell "$win" $((11 + k))
    sleep 0.4
    if [ "$k" = 0 ]; then e2e_shot question-1; fi
  done
  e2e_quiz_end "$win" "$folder"
  [[ $RESULT_LINE == *",$pupil-"* ]] || e2e_fail "the result line does not name $pupil"
  [ "$SCORE" = -100 ] || e2e_fail "score $SCORE: ten wrong answers make -100"
}

# e2e_teacher_start BASE: starts the teacher's program on the base folder BASE, with settings,
# data (the trash) and cache of its own; its pid goes to TEACHER_PID and its window's id to
# TEACHER_WIN.
e2e_teacher_start() {
  export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_DATA_HOME="$E2E_TMP/data" XDG_CACHE_HOME="$E2E_TMP/cache"
  ./velgo-teacher "$1" >"$E2E_TMP/teacher.log" 2>&1 &
  TEACHER_PID=$!
  E2E_PIDS+=("$TEACHER_PID")
  TEACHER_WIN=$(e2e_wait_window "Velgo: учитель — $1" 30 "$TEACHER_PID")
  sleep 1.5
}

# e2e_teacher_export_csv PATH: File → Save results as CSV (Ctrl+E) in the teacher's window, PATH
# typed into the save dialog, Enter; fails unless the file is written.
e2e_teacher_export_csv() {
  local dialog
  e2e_focus "$TEACHER_WIN"
  xdotool key ctrl+e
  dialog=$(e2e_wait_window "Сохранить результаты в CSV" 15 "$TEACHER_PID")
  sleep 0.8
  e2e_shot save-dialog
  e2e_focus "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 30 -- "$1"
  xdotool key Return
  for _ in $(seq 1 50); do [ -s "$1" ] && return 0; sleep 0.1; done
  e2e_fail "no CSV written"
}

# e2e_menu_first LESSON: LESSON (UTF-8 here) becomes the first line of the base folder's menu.txt.
e2e_menu_first() {
  { printf '%s\r\n' "$1" | iconv -f utf-8 -t cp1251; cat menu.txt; } >menu.new && mv menu.new menu.txt
}

# e2e_shown_task Q: the task the quiz's running question Q asks, from its picture's colour on the
# screen (the lessons made here give task N the colour rgb(N*20,40,200)); needs WIN_X and WIN_Y.
e2e_shown_task() {
  local rgb
  e2e_shot "question-$1" >/dev/null
  rgb=$(e2e_pixel "$E2E_LAST_SHOT" $((WIN_X + $(e2e_scaled 416) + 40)) $((WIN_Y + 40)))
  [[ $rgb =~ ^([0-9]+),40,200$ ]] && ((BASH_REMATCH[1] % 20 == 0)) || e2e_fail "question $1: no task's picture ($rgb)"
  echo $((BASH_REMATCH[1] / 20))
}
