# What a pupil does while the quiz pauses after "Дальше" is thrown away, whenever the display
# server hands it over and however late the program reads it: clicks on cells early and late in
# the pause, a key on the focused button, the second click of a double click, clicks the program
# reads only after the pause. A click right after the pause counts at once.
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

# Places worked out before, and times counted from the click on "Дальше", so that each click
# falls where it is meant to in the 2 s pause however long the helpers take.
read -r next_x next_y < <(e2e_control_xy 0 0 256 264 153 33)
read -r right_x right_y < <(e2e_quiz_cell_xy 1)
read -r wrong_x wrong_y < <(e2e_quiz_cell_xy 2)
next() {
  xdotool mousemove --window "$win" "$next_x" "$next_y" click 1
  T0=$(date +%s.%N)
}
at() { # at SECONDS: sleeps until that long after the last click on "Дальше"
  sleep "$(awk -v t0="$T0" -v d="$1" -v now="$(date +%s.%N)" 'BEGIN { s = t0 + d - now; print (s > 0 ? s : 0) }')"
}
click_wrong() { xdotool mousemove --window "$win" "$wrong_x" "$wrong_y" click 1; }
# The pupil's answer right after the pause.
answer() {
  at 2.3
  xdotool mousemove --window "$win" "$right_x" "$right_y" click 1
  sleep 0.4
}

# 1: a wrong cell 0.3 s into the pause, again 1.8 s into it.
next
at 0.3
click_wrong
at 1.8
click_wrong
answer
e2e_shot after-question-1

# 2: "Дальше" holds the focus after its click; Space and Return on it in the pause.
e2e_focus "$win"
next
at 0.5
xdotool key space
at 1.0
xdotool key Return
answer

# 3: a double click on "Дальше".
xdotool mousemove --window "$win" "$next_x" "$next_y" click --repeat 2 --delay 120 1
T0=$(date +%s.%N)
answer

# 4 and 5: wrong cells clicked while the quiz is held from 0.2 s to 2.4 s, as a loaded classroom
# machine holds a program; when it runs again, the thread that reads its display connection is
# the last to get the processor (the lowest class, on one core with a busy process), so the
# clicks reach the window only after its pause has run out. They are dropped all the same.
reader=$(grep -lx QXcbEventQueue /proc/"$velgo"/task/*/comm | head -n1 | cut -d/ -f5)
[ -n "$reader" ] || e2e_fail "the quiz has no display-reading thread"
taskset -a -p -c 0 "$velgo" >/dev/null
chrt -i -p 0 "$reader"
taskset -c 0 yes >/dev/null &
busy=$!
E2E_PIDS+=("$busy")
for _ in 4 5; do
  next
  at 0.2
  kill -STOP "$velgo"
  at 0.3
  click_wrong
  at 1.8
  click_wrong
  at 2.4
  kill -CONT "$velgo"
  at 3.2
  xdotool mousemove --window "$win" "$right_x" "$right_y" click 1
  sleep 0.6
done
kill "$busy"
chrt -o -p 0 "$reader"
taskset -a -p -c "0-$(($(nproc) - 1))" "$velgo" >/dev/null

# 6 to 10: nothing in the pause.
for _ in $(seq 6 10); do
  next
  answer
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
