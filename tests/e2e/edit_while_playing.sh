# The teacher edits a lesson while a pupil plays it: the real quiz window on the lesson
# "Зоопарк", and in the middle of the exercise the editor's own removal of task 1 (in a program
# of its own, as the editor page runs it). The removal is refused with the reason while the quiz
# shows the lesson, nothing in the lesson changes, and the pupil, who answers each question by
# what its picture shows, is judged right every time: 200 points, ten right choices in the
# answers record. Once the quiz has ended, the same removal goes through.
# Usage: edit_while_playing.sh SHIP_DIR SHOTS_DIR EDIT_STEP
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"
edit_step=$3
BASE=$(pwd)
lesson="Зоопарк"
pupil="Оля"

# Eleven tasks, so the ten questions are ten different tasks; task N's picture is red N*20, so
# the screen tells which task's picture a question shows.
words=(корова утка кот пёс сова ёж лиса волк заяц мышь гусь)
mkdir "$lesson"
for n in $(seq 1 11); do
  printf 'Кто это?\r\n%s\r\n' "${words[n - 1]}" | iconv -f utf-8 -t cp1251 >"$lesson/$n.txt"
  convert -size 40x30 "xc:rgb($((n * 20)),40,200)" "BMP3:$lesson/$n.bmp"
  cp W.wav "$lesson/$n.wav"
done
e2e_menu_first "$lesson"
first_task=$(cat "$lesson/1.txt")

e2e_start velgo velgo
velgo=$E2E_PID
win=$(e2e_wait_window Velgo 15 "$velgo")
e2e_quiz_begin "$win" "$velgo" "$pupil"


# remove_first: the editor's removal of task 1; its output goes to STEP_SAID, its status to
# STEP_STATUS.
remove_first() {
  STEP_STATUS=0
  STEP_SAID=$("$edit_step" remove-task "$BASE/$lesson" 1 2>&1) || STEP_STATUS=$?
  e2e_log "removal of task 1: $STEP_SAID"
}

for q in $(seq 1 10); do
  e2e_quiz_next "$win"
  sleep 3 # past the 2 s pause, however late it started
  if [ "$q" = 3 ]; then
    remove_first
    [ "$STEP_STATUS" = 1 ] || e2e_fail "removing a task while the quiz plays: status $STEP_STATUS, $STEP_SAID"
    [[ $STEP_SAID == "Это занятие сейчас выполняют ученики: оно открыто в 1 викторине"*"Задания можно будет переставлять и удалять, когда они закончат." ]] \
      || e2e_fail "the refusal says: $STEP_SAID"
    [ "$(cat "$lesson/1.txt")" = "$first_task" ] && [ -f "$lesson/11.txt" ] || e2e_fail "the refused removal changed the lesson"
  fi
  task=$(e2e_shown_task "$q")
  e2e_quiz_cell "$win" "$task"
  sleep 0.4
done
e2e_quiz_end "$win" "$BASE"
[ "$SCORE" = 200 ] || e2e_fail "score $SCORE: ten right answers make 200"
record=$(cat otvety.jsonl)
[ "$(jq -c '[.questions[].choices | length == 1 and .[0].right] | all' <<<"$record")" = true ] \
  || e2e_fail "not every choice was judged right: $record"

# Exit: once the quiz has gone, the lesson is no one's and the removal goes through.
e2e_click_control "$win" 0 0 272 176 75 25
e2e_wait_exit "$velgo" 6
remove_first
[ "$STEP_STATUS" = 0 ] && [ "$STEP_SAID" = done ] || e2e_fail "the removal after the quiz ended: $STEP_SAID"
[ "$(iconv -f cp1251 -t utf-8 "$lesson/1.txt" | tr -d '\r' | tail -n1)" = "утка" ] && [ ! -e "$lesson/11.txt" ] \
  || e2e_fail "task 1 was not removed"
e2e_log "passed"
