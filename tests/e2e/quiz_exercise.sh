# A whole exercise through the real quiz window, as a pupil does it: name, first lesson, Show
# task, Begin, ten questions each answered with a click into the grid, the end, Exit.
# Usage: quiz_exercise.sh SHIP_DIR SHOTS_DIR
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"

pupil="Алёна Петрова"

e2e_start velgo velgo
velgo=$E2E_PID
win=$(e2e_wait_window Velgo 15 "$velgo")
for _ in $(seq 1 50); do
  xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT && break
  sleep 0.1
done
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ || e2e_fail "the quiz window is not maximized"
sleep 0.5
e2e_geometry "$win"
# Panel3 (the control column) starts at the window's top left; Panel1, the bottom strip with the
# grid, is 209 design pixels high.
strip_y=$((WIN_H - $(e2e_scaled 209)))

# Load: the name box, then the lesson list.
e2e_click_control "$win" 0 0 16 0 81 25
box=$(e2e_wait_window "Давайте познакомимся !" 10 "$velgo")
xdotool windowactivate --sync "$box" 2>/dev/null || true
e2e_type "$pupil"
xdotool key Return
e2e_wait_no_window "Давайте познакомимся !" 10 "$velgo"
sleep 0.3
e2e_shot loaded

# The first lesson of the list ("Животные"): a click into the list's first line.
e2e_click "$win" $(($(e2e_scaled 24) + 30)) $(($(e2e_scaled 56) + 6))
sleep 0.3
# Show task, then Begin.
e2e_click_control "$win" 0 0 16 240 163 25
sleep 0.5
e2e_shot task-shown
e2e_click_control "$win" 0 0 256 112 137 41
sleep 0.5

# Ten questions. Each answer is a cell beyond the lesson's eight answers (rows 2 and 3), so it
# can never be right, and each click judges the clicked cell once: the score is known, -100.
# The first "Дальше" is a double click: the second click falls in the pause and is not answered.
for k in $(seq 0 9); do
  e2e_click_control "$win" 0 0 256 264 153 33 # "Дальше": W.wav and a 2 s pause
  if [ "$k" = 0 ]; then xdotool click 1; fi
  sleep 2.4
  cell=$((10 + k))
  column=$((cell % 5))
  row=$((cell / 5))
  e2e_click_control "$win" 0 "$strip_y" $((1 + column * 151)) $((1 + row * 25)) 150 24
  sleep 0.4
  if [ "$k" = 0 ]; then e2e_shot question-1; fi
done

[ -z "$(find . -maxdepth 1 -iname rezultat.txt)" ] || e2e_fail "the exercise ended before the eleventh \"Дальше\""
e2e_click_control "$win" 0 0 256 264 153 33 # the eleventh "Дальше" ends the exercise
results=""
for _ in $(seq 1 100); do
  results=$(find . -maxdepth 1 -iname rezultat.txt | head -n1)
  [ -n "$results" ] && break
  sleep 0.1
done
[ -n "$results" ] || e2e_fail "no rezultat.txt in $(pwd) 10 s after the last \"Дальше\""
sleep 0.5
e2e_shot ended

[ "$(tr -cd '\n' <"$results" | wc -c)" = 1 ] || e2e_fail "rezultat.txt does not hold exactly one line"
[ "$(tail -c 2 "$results" | od -An -tx1 | tr -d ' ')" = 0d0a ] || e2e_fail "the result line does not end in CR LF"
line=$(iconv -f cp1251 -t utf-8 "$results") || e2e_fail "rezultat.txt is not Windows-1251 text"
line=${line%$'\r'}
e2e_log "result line: $line"
pattern="^[^,]+,[0-9]{1,2}:[0-9]{2}:[0-9]{2}( ?[^,]*)?,${pupil}-(-?[0-9]+)  баллов\.\$"
[[ $line =~ $pattern ]] || e2e_fail "the result line \"$line\" is not date,time,name-score  баллов."
score=${BASH_REMATCH[2]}
[ "$score" = -100 ] || e2e_fail "score $score: ten wrong answers make -100"

# Exit: the farewell sound, 3 s, then the program is gone.
e2e_click_control "$win" 0 0 272 176 75 25
e2e_wait_exit "$velgo" 6
e2e_log "passed"
