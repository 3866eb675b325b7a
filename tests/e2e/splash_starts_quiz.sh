# The intro plays its clip; a click on "OK" ends it and starts the quiz in the same folder.
# Usage: splash_starts_quiz.sh SHIP_DIR SHOTS_DIR
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"

e2e_start_splash intro
# Left of the clip, halfway down, the animation control shows its own blue.
[ "$SIDE_COLOUR" = 0,0,255 ] || e2e_fail "beside the clip the colour is $SIDE_COLOUR, not the clip area's blue"
# A double click on "OK": the second click falls in the pause before the quiz starts and is
# dropped, so one quiz starts, not two.
e2e_click_control "$SPLASH_WIN" 0 $((WIN_H - $(e2e_scaled 65))) 16 8 97 49
sleep 0.5
xdotool click 1
e2e_wait_exit "$SPLASH" 5

# The quiz's window is the one whose process runs in this folder.
e2e_find_quiz 10
quiz=$QUIZ_WIN velgo=$QUIZ_PID
here=$(pwd -P)
[ "$(readlink "/proc/$velgo/exe")" = "$here/velgo" ] || e2e_fail "the started program is $(readlink "/proc/$velgo/exe")"
sleep 1
e2e_shot quiz-started
quizzes=0
for pid in $(pgrep -x velgo || true); do
  [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$here" ] || continue
  quizzes=$((quizzes + 1))
  E2E_PIDS+=("$pid")
done
[ "$quizzes" = 1 ] || e2e_fail "$quizzes quizzes started"

# Closing the window as a pupil does (Alt+F4 through the window manager) ends the program.
e2e_focus "$quiz"
xdotool key --clearmodifiers alt+F4
e2e_wait_exit "$velgo" 5
e2e_log "passed"
