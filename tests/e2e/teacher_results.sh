# The teacher's program on the sample base folder, as a teacher uses it: the Lessons page, then
# the Results page while a quiz appends a line (the quiz's own append code, in a process of its
# own); the new line shows by itself, and the table exported through the menu and the save
# dialog holds it, with the lesson the answers file gives a line.
# Usage: teacher_results.sh SHIP_DIR SHOTS_DIR APPENDER
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"
appender=$3
[ -x ./velgo-teacher ] || e2e_fail "no velgo-teacher in the ship folder"

cp1251() { printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP1251; }
cp1251 "05.03.2026,9:07:03,Алёна Петрова-40  баллов." \
       "06.03.2026,10:15:00,Пётр, 5А--10  баллов." \
       "07.03.2026,11:00:00,Алёна Петрова-120  баллов." >rezultat.txt
# The answers of the last line (its lesson) as the quiz writes them, and a line that is no record.
printf '%s\n' '{"v":1,"finished":true,"date":"07.03.2026","time":"11:00:00","name":"Алёна Петрова","score":120,"lesson":{"entry":"Животные","folder":"Животные","tasks":10},"questions":[]}' \
       '{"v":1,"date":' >otvety.jsonl

e2e_teacher_start "$PWD"
teacher=$TEACHER_PID win=$TEACHER_WIN
e2e_shot lessons

e2e_focus "$win"
xdotool key ctrl+2
sleep 1
e2e_shot results-before

line="15.12.2026,12:00:00,Новый Ученик-70  баллов."
"$appender" append "$PWD/rezultat.txt" "$line" || e2e_fail "the append failed"
# Within the poll interval the new line is in the table.
sleep 3
e2e_shot results-after

e2e_teacher_export_csv "$E2E_TMP/out.csv"
grep -q "Новый Ученик;70" "$E2E_TMP/out.csv" || e2e_fail "the appended line is not in the export: $(cat "$E2E_TMP/out.csv")"
grep -q "Пётр, 5А;-10" "$E2E_TMP/out.csv" || e2e_fail "the export lacks Пётр's line"
grep -q "Алёна Петрова;120;Животные" "$E2E_TMP/out.csv" || e2e_fail "the export lacks the lesson of Алёна's second line"
grep -q "Новый Ученик;70;—" "$E2E_TMP/out.csv" || e2e_fail "a line without answers is not shown as \"—\""
[ "$(head -c 3 "$E2E_TMP/out.csv" | od -An -tx1 | tr -d ' ')" = efbbbf ] || e2e_fail "the CSV has no byte-order mark"

ps -p "$teacher" >/dev/null || e2e_fail "the program ended"
e2e_focus "$win"
xdotool key ctrl+q
e2e_wait_exit "$teacher" 10
e2e_log "passed"
