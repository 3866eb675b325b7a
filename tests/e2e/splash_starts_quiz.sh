# The intro plays its clip; a click on "OK" ends it and starts the quiz in the same folder.
# Usage: splash_starts_quiz.sh SHIP_DIR SHOTS_DIR
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"

e2e_start_splash intro
# Left of the clip, halfway down, the animation control shows its own blue.
[ "$SIDE_COLOUR" = 0,0,255 ] || e2e_fail "beside the clip the colour is $SIDE_COLOUR, not the clip area's blue"
e2e_click_splash_ok

# The quiz's window is the one whose process runs in this folder.
e2e_find_quiz 10
quiz=$QUIZ_WIN velgo=$QUIZ_PID
here=$(pwd -P)
[ "$(readlink "/proc/$velgo/exe")" = "$here/velgo" ] || e2e_fail "the started program is $(readlink "/proc/$velgo/exe")"
sleep 1
e2e_shot quiz-started

# Closing the window as a pupil does (Alt+F4 through the window manager) ends the program.
xdotool windowactivate --sync "$quiz" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
e2e_wait_exit "$velgo" 5
e2e_log "passed"
