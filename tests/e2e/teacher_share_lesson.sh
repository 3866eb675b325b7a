# A lesson shared as one file, driven with real X input: the sample's larger lesson exported
# through the window (Занятие → Экспорт занятия…, Ctrl+Shift+E, a path typed into the save
# dialog), removed to the trash ("Удалить в корзину", the question answered), then the archive
# dropped on the lesson list from another program (a real XDND drop) and added with the findings
# dialog's "Добавить": the lesson's files are byte for byte the sample's, its line is back in
# menu.txt, and no hidden folder of the work is left in the base folder.
# Usage: teacher_share_lesson.sh SHIP_DIR SHOTS_DIR XDND_DROP
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"
xdnd_drop=$3
[ -x ./velgo-teacher ] || e2e_fail "no velgo-teacher in the ship folder"

lesson="Фрукты и овощи"
base="$E2E_TMP/class"
mkdir "$base"
cp -r menu.txt W.wav da.wav net.wav Животные "$lesson" "$base/"
archive="$E2E_TMP/shared/урок.zip"
mkdir -p "$(dirname "$archive")"

# sums FOLDER: every file's name and checksum.
sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha1sum); }
menu() { iconv -f cp1251 -t utf-8 <"$base/menu.txt" | tr -d '\r'; }
original=$(sums "$lesson")
[ -n "$original" ] || e2e_fail "the sample has no lesson \"$lesson\""

e2e_teacher_start "$base"
e2e_focus "$TEACHER_WIN"
xdotool key ctrl+3
sleep 1
# The lesson list (Alt+З), the second lesson.
xdotool key alt+Cyrillic_ze Home Down
sleep 0.5

# Export: the save dialog, the path typed, Enter.
xdotool key ctrl+shift+e
dialog=$(e2e_wait_window "Экспорт занятия" 15 "$TEACHER_PID")
sleep 0.8
e2e_focus "$dialog"
xdotool key ctrl+a
xdotool type --delay 30 -- "${archive%.zip}"
xdotool key Return
for _ in $(seq 1 100); do [ -s "$archive" ] && break; sleep 0.1; done
[ -s "$archive" ] || e2e_fail "no archive written"
e2e_shot exported
unzip -l "$archive" >"$E2E_TMP/listing.log" 2>&1 || e2e_fail "unzip cannot read the archive: $(cat "$E2E_TMP/listing.log")"
grep -q "$lesson/1.txt" "$E2E_TMP/listing.log" || e2e_fail "the archive does not hold $lesson/1.txt: $(cat "$E2E_TMP/listing.log")"

# Removed: from the list, five buttons on (Новое занятие, Переименовать, Выше, Ниже, Удалить в
# корзину), and the question answered.
e2e_focus "$TEACHER_WIN"
xdotool key alt+Cyrillic_ze Home Down
sleep 0.3
xdotool key Tab Tab Tab Tab Tab space
question=$(e2e_wait_window "Удалить занятие" 10 "$TEACHER_PID")
e2e_focus "$question"
xdotool key Return
for _ in $(seq 1 50); do [ ! -e "$base/$lesson" ] && break; sleep 0.1; done
[ ! -e "$base/$lesson" ] || e2e_fail "the lesson was not removed"
[ "$(menu)" = "Животные" ] || e2e_fail "menu.txt after the removal: $(menu)"
e2e_shot removed

# The archive dropped on the lesson list, near the top of the left column.
e2e_geometry "$TEACHER_WIN"
to_x=$((WIN_X + 90)) to_y=$((WIN_Y + 140))
xdotool mousemove "$to_x" "$to_y"
"$xdnd_drop" "$archive" "$to_x" "$to_y" >"$E2E_TMP/drop.log" 2>&1 || e2e_fail "the drop failed: $(cat "$E2E_TMP/drop.log")"
grep -q "drop copied" "$E2E_TMP/drop.log" || e2e_fail "the drop was not taken: $(cat "$E2E_TMP/drop.log")"
findings=$(e2e_wait_window "Импорт занятия" 20 "$TEACHER_PID")
sleep 0.8
e2e_shot findings
e2e_focus "$findings"
xdotool key Return
for _ in $(seq 1 100); do [ -e "$base/$lesson/1.txt" ] && break; sleep 0.1; done
sleep 0.5
e2e_shot imported
[ "$(sums "$base/$lesson")" = "$original" ] || e2e_fail "the imported lesson differs from the sample's: $(diff <(echo "$original") <(sums "$base/$lesson"))"
[ "$(menu)" = "Животные
$lesson" ] || e2e_fail "menu.txt after the import: $(menu)"
leftover=$(find "$base" -maxdepth 1 -name '.velgo-*')
[ -z "$leftover" ] || e2e_fail "left in the base folder: $leftover"
e2e_log "passed"
