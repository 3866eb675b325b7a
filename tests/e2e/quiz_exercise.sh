# A whole exercise through the real quiz window, as a pupil does it: name, first lesson, Show
# task, Begin, ten questions each answered with a click into the grid, the end, Exit.
# Usage: quiz_exercise.sh SHIP_DIR SHOTS_DIR
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"

pupil="Алёна Петрова"

e2e_start velgo velgo
velgo=$E2E_PID
win=$(e2e_wait_window Velgo 15 "$velgo")
e2e_quiz_wrong_exercise "$win" "$velgo" "$pupil" .

# Exit: the farewell sound, 3 s, then the program is gone.
e2e_click_control "$win" 0 0 272 176 75 25
e2e_wait_exit "$velgo" 6
e2e_log "passed"
