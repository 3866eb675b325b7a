# What a pupil does while the quiz pauses after "Дальше" is thrown away, whenever the display
# server hands it over: clicks on cells early and late in the pause, a key on the focused button,
# the second click of a double click. A click right after the pause counts at once.
# Usage: quiz_pause_input.sh SHIP_DIR SHOTS_DIR
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"

# A lesson of one task, first in the menu: every question is task 1, so cell 1 is always right
# and every other cell wrong.
mkdir one
for ext in txt wav bmp; do cp "$(find . -path "./*/1.$ext" | head -n1)" "one/1.$ext"; done
{ printf 'one\r\n'; cat menu.txt; } >menu.new && mv menu.new menu.txt

e2e_start velgo velgo
velgo=$E2E_PID
win=$(e2e_wait_window Velgo 15 "$velgo")
e2e_quiz_begin "$win" "$velgo" "Pause"

# The pupil's answer, 2.6 s after "Дальше": the pause (2 s) is over by then.
answer() {
  sleep "$1"
  e2e_quiz_cell "$win" 1
  sleep 0.4
}

# 1: a wrong cell 0.3 s into the pause, another 1.8 s into it.
e2e_quiz_next "$win"
sleep 0.3
e2e_quiz_cell "$win" 2
sleep 1.5
e2e_quiz_cell "$win" 3
answer 0.8
e2e_shot after-question-1

# 2: "Дальше" holds the focus after its click; Space and Return on it in the pause.
e2e_focus "$win"
e2e_quiz_next "$win"
sleep 0.5
xdotool key space
sleep 0.5
xdotool key Return
answer 1.6

# 3: a double click on "Дальше".
e2e_click_control "$win" 0 0 256 264 153 33
xdotool click --delay 120 1
answer 2.4

# 4 to 10: nothing in the pause.
for _ in $(seq 4 10); do
  e2e_quiz_next "$win"
  answer 2.6
done

# A click that counted in a pause would have cost 10 points (a wrong cell) or a question (a
# second "Дальше", which ends the exercise one "Дальше" early).
e2e_quiz_end "$win" .
[ "$SCORE" = 200 ] || e2e_fail "score $SCORE: ten right answers and nothing from the pauses make 200"

# All ten hearts stand.
for k in $(seq 0 9); do
  x=$((WIN_X + $(e2e_scaled $((16 + (k % 5) * 48))) + 20))
  y=$((WIN_Y + $(e2e_scaled $((k < 5 ? 80 : 128))) + 20))
  colour=$(e2e_pixel "$E2E_LAST_SHOT" "$x" "$y")
  IFS=, read -r r g b <<<"$colour"
  [ "$r" -gt 180 ] && [ "$g" -lt 80 ] && [ "$b" -lt 80 ] || e2e_fail "heart $((k + 1)) is not shown (colour $colour at $x,$y)"
done
e2e_log "passed"
