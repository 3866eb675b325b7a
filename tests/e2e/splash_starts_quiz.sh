# The intro plays its clip; a click on "OK" ends it and starts the quiz in the same folder.
# Usage: splash_starts_quiz.sh SHIP_DIR SHOTS_DIR
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"

e2e_start splash splash
splash=$E2E_PID
win=$(e2e_wait_window "Привет !" 15 "$splash")
sleep 1.5
e2e_geometry "$win"
e2e_shot intro
# Left of the clip, halfway down, the animation control shows its own blue.
pixel=$(e2e_pixel "$E2E_LAST_SHOT" $((WIN_X + 5)) $((WIN_Y + WIN_H / 2)))
[ "$pixel" = 0,0,255 ] || e2e_fail "beside the clip the colour is $pixel, not the clip area's blue"

# "OK" sits 16,8 into the bottom strip, 65 design pixels high.
e2e_click_control "$win" 0 $((WIN_H - $(e2e_scaled 65))) 16 8 97 49
e2e_wait_exit "$splash" 5

quiz=$(e2e_wait_window Velgo 10)
velgo=$(e2e_window_pid "$quiz")
[[ $velgo =~ ^[0-9]+$ ]] || e2e_fail "the quiz window names no process"
E2E_PIDS+=("$velgo")
[ "$(readlink "/proc/$velgo/cwd")" = "$(pwd -P)" ] ||
  e2e_fail "the quiz runs in $(readlink "/proc/$velgo/cwd"), not in the intro's folder $(pwd -P)"
[ "$(readlink "/proc/$velgo/exe")" = "$(pwd -P)/velgo" ] || e2e_fail "the started program is $(readlink "/proc/$velgo/exe")"
sleep 1
e2e_shot quiz-started

# Closing the window as a pupil does (Alt+F4 through the window manager) ends the program.
xdotool windowactivate --sync "$quiz" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
e2e_wait_exit "$velgo" 5
e2e_log "passed"
