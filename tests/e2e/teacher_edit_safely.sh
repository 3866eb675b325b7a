# Nothing a teacher does in the editor is lost, driven with real X input: a task's text typed,
# another task picked and the first picked again (the text is in its file, and the title's
# unsaved mark comes and goes); text typed and Ctrl+Q (the text is kept, the program ends); a
# task removed with Delete and brought back with Ctrl+Z (its three files as they were); a
# picture file dropped on the task from another program (a real XDND drop).
# Usage: teacher_edit_safely.sh SHIP_DIR SHOTS_DIR XDND_DROP
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"
xdnd_drop=$3
[ -x ./velgo-teacher ] || e2e_fail "no velgo-teacher in the ship folder"

base="$E2E_TMP/class"
lesson="$base/Птицы"
mkdir -p "$lesson"
cp W.wav da.wav net.wav "$base/"
cp1251() { printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP1251; }
cp1251 "Птицы" >"$base/menu.txt"
words=(сова дятел голубь)
for n in 1 2 3; do
  cp1251 "Вопрос $n" "${words[n - 1]}" >"$lesson/$n.txt"
  cp W.wav "$lesson/$n.wav"
  convert -size 200x150 "xc:rgb($((n * 60)),90,40)" "BMP3:$lesson/$n.bmp"
done
convert -size 640x480 gradient:gold-white -fill black -draw "circle 320,240 320,330" "$E2E_TMP/sun.png"

# sums N...: the checksums of the tasks' files.
sums() {
  local n
  for n in "$@"; do (cd "$lesson" && sha1sum "$n.txt" "$n.wav" "$n.bmp"); done
}
# title: the window's title as the desktop shows it ("…*" while text is unsaved).
title() { xdotool getwindowname "$TEACHER_WIN"; }
wait_title() { # wait_title GLOB
  for _ in $(seq 1 50); do [[ $(title) == $1 ]] && return 0; sleep 0.1; done
  e2e_fail "the title is \"$(title)\", not $1"
}

e2e_teacher_start "$base"
e2e_focus "$TEACHER_WIN"
xdotool key ctrl+3
sleep 1
# The task list (Alt+Я), task 1, on to its text (Enter), typed over.
xdotool key alt+Cyrillic_ya Home Return
sleep 0.3
xdotool key ctrl+a
e2e_type "Кто ухает ночью?"
xdotool key Return
e2e_type "филин"
wait_title "*\*"
e2e_shot typed
cmp -s "$lesson/1.txt" <(cp1251 "Вопрос 1" "сова") || e2e_fail "1.txt changed before the teacher left the task"

# Another task picked: the text is saved; back to the first: it is there.
xdotool key alt+Cyrillic_ya Down
sleep 0.5
cmp -s "$lesson/1.txt" <(cp1251 "Кто ухает ночью?" "филин") || e2e_fail "1.txt after picking task 2: $(od -c "$lesson/1.txt" | head -3)"
wait_title "Velgo: учитель — $base"
xdotool key Up
sleep 0.5
e2e_shot back-on-task-1

# Typed, then Ctrl+Q: the text is kept and the program ends.
xdotool key alt+Cyrillic_te ctrl+End
e2e_type ", большой"
wait_title "*\*"
xdotool key ctrl+q
e2e_wait_exit "$TEACHER_PID" 10
cmp -s "$lesson/1.txt" <(cp1251 "Кто ухает ночью?" "филин, большой") || e2e_fail "1.txt after Ctrl+Q: $(od -c "$lesson/1.txt" | head -3)"

# Task 2 removed with Delete (nothing asked), back with Ctrl+Z.
before=$(sums 1 2 3)
e2e_teacher_start "$base"
e2e_focus "$TEACHER_WIN"
xdotool key ctrl+3
sleep 1
xdotool key alt+Cyrillic_ya Home Down Delete
for _ in $(seq 1 50); do [ ! -e "$lesson/3.txt" ] && break; sleep 0.1; done
[ ! -e "$lesson/3.txt" ] || e2e_fail "task 2 was not removed"
cmp -s "$lesson/2.txt" <(cp1251 "Вопрос 3" "голубь") || e2e_fail "task 3 did not move up into task 2's place"
e2e_shot removed
xdotool key ctrl+z
for _ in $(seq 1 50); do [ -e "$lesson/3.txt" ] && break; sleep 0.1; done
[ "$(sums 1 2 3)" = "$before" ] || e2e_fail "after Ctrl+Z the files differ: $(sums 1 2 3)"
e2e_shot undone

# A picture file dropped from another program (a real XDND drop) on the task's column: it becomes
# task 2's picture (the page shows task 2 after the undo).
old_picture=$(sha1sum <"$lesson/2.bmp")
e2e_geometry "$TEACHER_WIN"
to_x=$((WIN_X + WIN_W * 3 / 4)) to_y=$((WIN_Y + WIN_H * 2 / 3))
xdotool mousemove "$to_x" "$to_y"
"$xdnd_drop" "$E2E_TMP/sun.png" "$to_x" "$to_y" >"$E2E_TMP/drop.log" 2>&1 || e2e_fail "the drop failed: $(cat "$E2E_TMP/drop.log")"
grep -q "drop copied" "$E2E_TMP/drop.log" || e2e_fail "the drop was not taken: $(cat "$E2E_TMP/drop.log")"
for _ in $(seq 1 50); do [ "$(sha1sum <"$lesson/2.bmp")" != "$old_picture" ] && break; sleep 0.1; done
[ "$(sha1sum <"$lesson/2.bmp")" != "$old_picture" ] || e2e_fail "the dropped picture did not become task 2's"
[ "$(identify -format '%w x %h' "$lesson/2.bmp")" = "640 x 480" ] || e2e_fail "2.bmp is $(identify -format '%w x %h' "$lesson/2.bmp")"
e2e_shot dropped
e2e_log "passed"
