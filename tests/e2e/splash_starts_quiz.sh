# The intro plays its clip; a click on "OK" ends it and starts the quiz in the same folder.
# Usage: splash_starts_quiz.sh SHIP_DIR SHOTS_DIR
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"

e2e_start_splash intro
# Left of the clip, halfway down, the animation control shows its own blue.
[ "$SIDE_COLOUR" = 0,0,255 ] || e2e_fail "beside the clip the colour is $SIDE_COLOUR, not the clip area's blue"
e2e_click_splash_ok

# The quiz's window is the one whose process runs in this folder.
here=$(pwd -P)
quiz="" velgo=""
for _ in $(seq 1 100); do
  for w in $(xdotool search --onlyvisible --name '^Velgo$' 2>/dev/null || true); do
    pid=$(e2e_window_pid "$w")
    if [[ $pid =~ ^[0-9]+$ ]] && [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$here" ]; then
      quiz=$w velgo=$pid
    fi
  done
  [ -n "$quiz" ] && break
  sleep 0.1
done
[ -n "$quiz" ] || e2e_fail "no quiz window \"Velgo\" of a process in $here within 10 s"
E2E_PIDS+=("$velgo")
[ "$(readlink "/proc/$velgo/exe")" = "$here/velgo" ] || e2e_fail "the started program is $(readlink "/proc/$velgo/exe")"
sleep 1
e2e_shot quiz-started

# Closing the window as a pupil does (Alt+F4 through the window manager) ends the program.
xdotool windowactivate --sync "$quiz" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
e2e_wait_exit "$velgo" 5
e2e_log "passed"
