# One exercise through the real quiz window with known choices, then its answers record read from
# the base folder and compared field by field: a wrong cell then the right one, a hint, a repeat,
# an untouched question, and questions whose sound file is missing. The lesson's pictures are one
# colour each, so the script tells from the screen which task each question asks.
# The teacher's program then shows the exercise's lesson in its row and the figures per question
# of those choices.
# Usage: quiz_answers.sh SHIP_DIR SHOTS_DIR
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

# The base folder and its two files: what the teacher's program reads after the exercise.
BASE=$(pwd)
ANSWERS=$BASE/otvety.jsonl
RESULTS=$BASE/rezultat.txt
pupil="Алёна Петрова"
lesson="Звуки и слова"
# The record's times carry the offset of the pupil's time zone.
export TZ=Europe/Moscow

# Eleven tasks, so the ten questions are ten different tasks; tasks 10 and 11 have no sound file,
# so at least one question's sound is missing. Task N's picture is red N*20.
words=(кот пёс сова ёж лиса волк заяц мышь утка гусь конь)
mkdir "$lesson"
for n in $(seq 1 11); do
  printf 'Вопрос %d\r\n%s\r\n' "$n" "${words[n - 1]}" | iconv -f utf-8 -t cp1251 >"$lesson/$n.txt"
  convert -size 40x30 "xc:rgb($((n * 20)),40,200)" "BMP3:$lesson/$n.bmp"
  [ "$n" -ge 10 ] || cp W.wav "$lesson/$n.wav"
done
e2e_menu_first "$lesson"

e2e_start velgo velgo
velgo=$E2E_PID
win=$(e2e_wait_window Velgo 15 "$velgo")
e2e_quiz_begin "$win" "$velgo" "$pupil"

hint() { e2e_click_control "$win" 0 0 24 0 81 25; }
repeat() { e2e_click_control "$win" 0 0 344 64 67 25; }
wrong_cell=30 # no task of this lesson

tasks=()
for q in $(seq 1 10); do
  e2e_quiz_next "$win"
  sleep 3 # past the 2 s pause, however late it started
  task=$(e2e_shown_task "$q")
  tasks+=("$task")
  case $q in
    1) e2e_quiz_cell "$win" "$wrong_cell"; sleep 0.6; e2e_quiz_cell "$win" "$task" ;;
    2) hint; sleep 0.4; e2e_quiz_cell "$win" "$task" ;;
    3) repeat; sleep 0.4; e2e_quiz_cell "$win" "$task" ;;
    4) ;; # untouched
    *) e2e_quiz_cell "$win" "$task" ;;
  esac
  sleep 0.4
done
e2e_log "tasks asked: ${tasks[*]}"
e2e_quiz_end "$win" "$BASE"
ended_at=$(date +%s)
[ "$SCORE" = 165 ] || e2e_fail "score $SCORE: -10 +20, -5 +20, +20, 0, six times +20 make 165"

# The record: one line, after the result line.
[ -f "$ANSWERS" ] || e2e_fail "no otvety.jsonl after the end"
[ "$(wc -l <"$ANSWERS")" = 1 ] && [ "$(tail -c 1 "$ANSWERS" | od -An -tx1 | tr -d ' ')" = 0a ] \
  || e2e_fail "otvety.jsonl is not one line with its line feed"
[ "$(stat -c %Y "$ANSWERS")" -ge "$(stat -c %Y "$RESULTS")" ] || e2e_fail "the record is older than the result line"
RECORD=$(cat "$ANSWERS")
e2e_log "record: $RECORD"

# field JQ_EXPRESSION EXPECTED: the record's value (as jq prints it, -c -r) must be EXPECTED.
field() {
  local got
  got=$(jq -c -r "$1" <<<"$RECORD") || e2e_fail "jq cannot read $1"
  [ "$got" = "$2" ] || e2e_fail "$1 is $got, not $2"
}
IFS=, read -r line_date line_time _ <<<"$RESULT_LINE"
version=$(sed -n 's/^project(Velgo VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
field .v 1
field .finished true
field .date "$line_date"
field .time "$line_time"
field .name "$pupil"
field .score "$SCORE"
field .lesson.entry "$lesson"
field .lesson.folder "$lesson"
field .lesson.tasks 11
field .host "$(hostname)"
field .version "$version"
field '.questions | length' 10
field '.order | length' 10
field '.order | unique | length' 10
field ".order | join(\" \")" "${tasks[*]}"
field '(.questions | map(.task)) == .order' true
for stamp in began ended; do
  field ".$stamp | test(\"^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+]03:00\$\")" true
done
# Begun before the ten questions (at least ten 2 s pauses), ended at the result line.
epoch() { jq -r ".$1 | sub(\"[+]03:00\$\"; \"Z\") | fromdateiso8601 - 10800" <<<"$RECORD"; }
began_epoch=$(epoch began) ended_epoch=$(epoch ended)
((ended_epoch - began_epoch >= 20)) || e2e_fail "began $began_epoch, ended $ended_epoch: less than ten pauses apart"
((ended_at - ended_epoch >= 0 && ended_at - ended_epoch <= 5)) || e2e_fail "ended $ended_epoch, the result line came at $ended_at"

# Each question: the answer as the grid shows it, the choices, hints, repeats, heart, sound.
for q in $(seq 1 10); do
  i=$((q - 1)) task=${tasks[i]}
  field ".questions[$i].task" "$task"
  field ".questions[$i].answer" "${words[task - 1]}"
  sound=no-output
  [ "$task" -lt 10 ] || sound=missing
  case $q in
    1) choices="$wrong_cell:false $task:true" hints=0 repeats=0 heart=true ;;
    2) choices="$task:true" hints=1 repeats=0 heart=true ;;
    3) choices="$task:true" hints=0 repeats=1 heart=true ;;
    4) choices="" hints=0 repeats=0 heart=false ;;
    *) choices="$task:true" hints=0 repeats=0 heart=true ;;
  esac
  field ".questions[$i].choices | map(\"\\(.cell):\\(.right)\") | join(\" \")" "$choices"
  field ".questions[$i].hints" "$hints"
  field ".questions[$i].repeats" "$repeats"
  field ".questions[$i].heart" "$heart"
  # Played where an audio server or a sound card took the sound; this test needs neither.
  if [ "$sound" = missing ]; then
    field ".questions[$i].sound" missing
  else
    field ".questions[$i].sound | . == \"played\" or . == \"no-output\"" true
  fi
  # The pupil clicks after the 2 s pause, 3 s after Next: well after the sound started, within
  # a few seconds; a second choice comes later than the first.
  field "[.questions[$i].choices[].ms | . > 300 and . < 15000] | all" true
  field ".questions[$i].choices | [range(1; length) as \$k | .[\$k].ms > .[\$k - 1].ms] | all" true
done
field '[.questions[].sound] | index("missing") != null' true
field '[.questions[].sound | select(. != "missing")] | unique | length' 1

# Exit: the farewell sound, 3 s, then the program is gone; the record stays the only one.
e2e_click_control "$win" 0 0 272 176 75 25
e2e_wait_exit "$velgo" 6
[ "$(wc -l <"$ANSWERS")" = 1 ] || e2e_fail "closing after the end added a record"

# The teacher's program on the same base folder: the Results page, the lesson chosen in its filter
# from the keyboard (Alt+З, then the first lesson), and the table and the lesson's questions
# exported through the menu and the save dialog.
e2e_teacher_start "$BASE"
twin=$TEACHER_WIN
e2e_focus "$twin"
xdotool key ctrl+2
sleep 1
e2e_focus "$twin"
xdotool key alt+Cyrillic_ze
sleep 0.3
xdotool key Down
sleep 0.8
e2e_shot teacher-results
e2e_teacher_export_csv "$E2E_TMP/out.csv"
csv=$(tr -d '\r' <"$E2E_TMP/out.csv")
# The exercise's row names its lesson (and says it was finished).
grep -q ";$line_time;$pupil;$SCORE;$lesson;да\$" <<<"$csv" || e2e_fail "the row lacks its lesson: $csv"
# Its questions: task, answer, times asked, right at the first choice, wrong choices on average,
# hints, median time to the right choice, the answer chosen instead, sounds that did not play;
# the figures as plain numbers (the share in per cent, the time in seconds; none: empty).
question_row() { # question_row Q PATTERN-AFTER-THE-ANSWER
  local task=${tasks[$1 - 1]}
  grep -Eq "^$task;${words[task - 1]};1;$2\$" <<<"$csv" || e2e_fail "question $1 (task $task) is not «$2»: $csv"
}
silent() { [ "${tasks[$1 - 1]}" -lt 10 ] && [ "$(jq -r ".questions[$(($1 - 1))].sound" <<<"$RECORD")" = played ] && echo 0 || echo 1; }
question_row 1 "0([,.]0)?;1([,.]00?)?;0;[0-9]+([,.][0-9]+)?;ячейка $wrong_cell;$(silent 1)"
question_row 2 "100([,.]0)?;0([,.]00?)?;1;[0-9]+([,.][0-9]+)?;;$(silent 2)"
question_row 3 "100([,.]0)?;0([,.]00?)?;0;[0-9]+([,.][0-9]+)?;;$(silent 3)"
question_row 4 "0([,.]0)?;0([,.]00?)?;0;;;$(silent 4)"
e2e_focus "$twin"
xdotool key ctrl+q
e2e_wait_exit "$TEACHER_PID" 10
e2e_log "passed"
