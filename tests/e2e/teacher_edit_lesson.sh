# A lesson made from nothing in the teacher's program, as a teacher does it: a new base folder
# holding only the feedback sounds, a new lesson, two tasks typed in, each spoken by the speech
# synthesizer, a picture for the first; then "try it" starts the real quiz there, a pupil plays
# the lesson through, and the result line is checked.
# Usage: teacher_edit_lesson.sh SHIP_DIR SHOTS_DIR
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"
[ -x ./velgo-teacher ] || e2e_fail "no velgo-teacher in the ship folder"

base="$E2E_TMP/class"
mkdir "$base"
cp W.wav da.wav net.wav "$base/"
convert -size 900x600 gradient:skyblue-white -fill black -draw "circle 450,300 450,420" "$E2E_TMP/bird.png"

cp1251() { printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP1251; }
# wait_file PATH: the file is there within 15 s.
wait_file() {
  for _ in $(seq 1 150); do [ -s "$1" ] && return 0; sleep 0.1; done
  e2e_fail "no $1"
}

e2e_teacher_start "$base"
teacher=$TEACHER_PID win=$TEACHER_WIN
e2e_focus "$win"
xdotool key ctrl+3
sleep 0.5

# A new lesson: its name typed into the box.
e2e_focus "$win"
xdotool key ctrl+shift+n
box=$(e2e_wait_window "Новое занятие" 10 "$teacher")
e2e_focus "$box"
e2e_type "Птицы"
xdotool key Return
wait_file "$base/menu.txt"
sleep 0.5

# add_task HINT ANSWER N: a new task typed (hint line, answer line), saved, spoken.
add_task() {
  e2e_focus "$win"
  xdotool key ctrl+n
  sleep 0.4
  e2e_type "$1"
  xdotool key Return
  xdotool type --delay 200 -- "$2"
  sleep 0.3
  xdotool key ctrl+s
  wait_file "$base/Птицы/$3.txt"
  xdotool key ctrl+shift+t
  wait_file "$base/Птицы/$3.wav"
  sleep 0.5
}
add_task "Кто каркает?" "ворона" 1

# Its picture, from a file chosen in the open dialog.
e2e_focus "$win"
xdotool key ctrl+shift+i
dialog=$(e2e_wait_window "Картинка" 10 "$teacher")
e2e_focus "$dialog"
sleep 0.8
xdotool type --delay 50 -- "$E2E_TMP/bird.png"
xdotool key Return
wait_file "$base/Птицы/1.bmp"
sleep 0.8
e2e_shot first-task

add_task "Кто чирикает?" "воробей" 2
e2e_shot lesson-made

cmp -s "$base/menu.txt" <(cp1251 "Птицы") || e2e_fail "menu.txt is not the one line Птицы in Windows-1251 with CR LF"
cmp -s "$base/Птицы/1.txt" <(cp1251 "Кто каркает?" "ворона") || e2e_fail "1.txt: $(od -c "$base/Птицы/1.txt" | head -3)"
cmp -s "$base/Птицы/2.txt" <(cp1251 "Кто чирикает?" "воробей") || e2e_fail "2.txt: $(od -c "$base/Птицы/2.txt" | head -3)"
[ "$(head -c 4 "$base/Птицы/1.wav")" = RIFF ] || e2e_fail "1.wav is no WAV"
[ "$(od -An -tu2 -j 28 -N 2 "$base/Птицы/1.bmp" | tr -d ' ')" = 24 ] || e2e_fail "1.bmp is no 24-bit BMP"
[ ! -e "$base/Птицы/3.txt" ] || e2e_fail "a third task appeared"

# Try it: the quiz starts in the base folder, a pupil plays the lesson through.
e2e_focus "$win"
xdotool key F9
quiz_win=$(e2e_wait_window Velgo 20)
quiz=$(e2e_window_pid "$quiz_win")
E2E_PIDS+=("$quiz")
[ "$(readlink "/proc/$quiz/cwd")" = "$base" ] || e2e_fail "the quiz runs in $(readlink "/proc/$quiz/cwd"), not in the base folder"
# A Latin name: the quiz's own end-to-end test types Cyrillic names already.
e2e_quiz_wrong_exercise "$quiz_win" "$quiz" "Vova" "$base"
e2e_click_control "$quiz_win" 0 0 272 176 75 25 # Exit
e2e_wait_exit "$quiz" 6
e2e_log "passed"
