# An eight-task lesson made from nothing as a teacher makes it, with real X input, every action of
# the teacher's counted (a key or a chord, a text typed, a drop): a new lesson, then for each task
# its text (the next Ctrl+N keeps it), its sound spoken by the synthesizer and its picture, the
# first four from the picture dialog (which opens, after the first, where the last picture came
# from: the file's name is enough) and the last four dropped from the file manager. The lesson is
# then whole (eight texts, sounds and pictures in the quiz's format), and the count is below the
# 53 actions the same lesson took before.
# Usage: teacher_make_lesson.sh SHIP_DIR SHOTS_DIR XDND_DROP
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"
xdnd_drop=$3
[ -x ./velgo-teacher ] || e2e_fail "no velgo-teacher in the ship folder"

base="$E2E_TMP/class"
mkdir "$base"
cp W.wav da.wav net.wav "$base/"
pictures="$E2E_TMP/Картинки"
mkdir "$pictures"
for n in $(seq 1 8); do
  convert -size 480x360 "xc:rgb($((n * 30)),120,90)" -fill white -draw "circle 240,180 240,$((200 + n * 10))" "$pictures/$n.png"
done
hints=("Кто каркает?" "Кто чирикает?" "Кто ухает ночью?" "Кто стучит по дереву?" "Кто воркует?" "Кто кукует?" "Кто плавает в пруду?" "Кто говорит «кар»?")
answers=(ворона воробей сова дятел голубь кукушка утка грач)

actions=0
act() { actions=$((actions + 1)); } # one action of the teacher's
key() { xdotool key "$@"; act; }
text() { e2e_type "$1"; act; }
wait_file() {
  for _ in $(seq 1 200); do [ -s "$1" ] && return 0; sleep 0.1; done
  e2e_fail "no $1"
}

e2e_teacher_start "$base"
e2e_focus "$TEACHER_WIN"
key ctrl+3
sleep 0.8
key ctrl+shift+n
box=$(e2e_wait_window "Новое занятие" 10 "$TEACHER_PID")
e2e_focus "$box"
text "Птицы"
key Return
wait_file "$base/menu.txt"
sleep 0.5

lesson="$base/Птицы"
for n in $(seq 1 8); do
  e2e_focus "$TEACHER_WIN"
  key ctrl+n
  sleep 0.4
  e2e_type "${hints[n - 1]}"
  xdotool key Return
  text "${answers[n - 1]}"
  sleep 0.2
  # Spoken: the text typed is kept first.
  key ctrl+shift+t
  wait_file "$lesson/$n.wav"
  sleep 0.3
  if [ "$n" -le 4 ]; then
    key ctrl+shift+i
    dialog=$(e2e_wait_window "Картинка" 10 "$TEACHER_PID")
    e2e_focus "$dialog"
    sleep 0.6
    # The first time the whole path; then the dialog is in the pictures' folder already.
    if [ "$n" = 1 ]; then text "$pictures/$n.png"; else text "$n.png"; fi
    key Return
  else
    e2e_geometry "$TEACHER_WIN"
    "$xdnd_drop" "$pictures/$n.png" $((WIN_X + WIN_W * 3 / 4)) $((WIN_Y + WIN_H * 2 / 3)) >"$E2E_TMP/drop.log" 2>&1 \
      || e2e_fail "the drop failed: $(cat "$E2E_TMP/drop.log")"
    act
  fi
  wait_file "$lesson/$n.bmp"
  sleep 0.4
done
e2e_shot lesson-made

for n in $(seq 1 8); do
  cmp -s "$lesson/$n.txt" <(printf '%s\r\n' "${hints[n - 1]}" "${answers[n - 1]}" | iconv -f UTF-8 -t CP1251) \
    || e2e_fail "$n.txt: $(od -c "$lesson/$n.txt" | head -3)"
  [ "$(head -c 4 "$lesson/$n.wav")" = RIFF ] || e2e_fail "$n.wav is no WAV"
  [ "$(identify -format '%w x %h' "$lesson/$n.bmp")" = "480 x 360" ] || e2e_fail "$n.bmp is not task $n's picture"
done
[ ! -e "$lesson/9.txt" ] || e2e_fail "a ninth task appeared"
e2e_log "the eight-task lesson took $actions actions"
[ "$actions" -lt 53 ] || e2e_fail "$actions actions: no fewer than before"
e2e_log "passed"
