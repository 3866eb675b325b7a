# A lesson made from a list file through the window, driven with real X input, then played in the
# quiz and listened to at an audio sink: a CSV list of twelve animals (the answer, the question to
# speak, for some a photo) and one line the lesson files cannot hold, opened in "Занятие
# из списка…" (Ctrl+Shift+L, "Открыть файл...", the path typed); the preview shows the refused
# line and Enter makes the lesson: its texts in Windows-1251 with CR LF, every question spoken and
# levelled, the photos as 24-bit BMPs. Then "try it" (F9) starts the quiz, a pupil goes through
# the ten questions, and what reached the sink is recorded: ten sounds, each measured with
# libebur128, within 2 LU of each other. The feedback sounds are silent here, so only the
# questions are heard.
# Needs the test command's audio server (label "audio"); runs on its PulseAudio and on its
# PipeWire alike, with a null sink of its own so nothing else is heard in its recording.
# Usage: teacher_lesson_from_list.sh SHIP_DIR SHOTS_DIR SINK_LOUDNESS
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"
sink_loudness=$3
[ -x ./velgo-teacher ] || e2e_fail "no velgo-teacher in the ship folder"
if [ -z "${VELGO_AUDIO_SINK:-}" ]; then
  [ "${CI:-}" = true ] && e2e_fail "VELGO_AUDIO_SINK is not set: start the test audio server (scripts/pulse.sh)"
  e2e_log "skipped: no audio server to listen to (VELGO_AUDIO_SINK is not set)"
  exit 77
fi

# The test's own sink, taken away again however the test ends; the quiz plays to it.
sink="velgo_e2e_$$"
module=$(pactl load-module module-null-sink "sink_name=$sink") || e2e_fail "the audio server refused a null sink"
trap 'pactl unload-module "$module" 2>/dev/null || true; e2e_cleanup' EXIT
export PULSE_SINK=$sink
# An idle null sink renders ahead; a recorder kept running keeps later recordings in step.
parec --latency-msec=20 "--device=$sink.monitor" >/dev/null 2>&1 &
E2E_PIDS+=($!)

base="$E2E_TMP/class"
words="$E2E_TMP/слова"
mkdir -p "$base" "$words"
for sound in W da net; do
  sox -n -r 22050 -c 1 -b 16 "$base/$sound.wav" trim 0 0.3
done
convert -size 1600x1200 gradient:orange-white "$words/кошка.jpg"
convert -size 800x600 gradient:brown-white "$words/медведь.png"
cat >"$words/животные.csv" <<'LIST'
ответ;вопрос;картинка
кошка;Кто говорит мяу?;кошка.jpg
собака;Кто лает на чужих?;
корова;Кто даёт нам молоко?;
медведь;Кто спит в берлоге всю зиму?;медведь.png
заяц;У кого длинные уши и короткий хвост?;
лиса;Кто самый хитрый в сказках?;
утка;Кто плавает в пруду и крякает?;
петух;Кто кричит рано утром во дворе?;
лошадь;На ком скачут всадники?;
ёж;У кого на спине колючки?;
коза;Кто бодается маленькими рогами?;
сова;Кто не спит ночью в лесу?;
кот 😀;Кто это улыбается?;
LIST
cp1251() { printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP1251; }
lesson="$base/животные"

e2e_teacher_start "$base"
teacher=$TEACHER_PID
e2e_focus "$TEACHER_WIN"
xdotool key ctrl+3
sleep 1

# The preview, its file opened through "Открыть файл..." (Alt+О).
xdotool key ctrl+shift+l
preview=$(e2e_wait_window "Занятие из списка" 15 "$teacher")
sleep 0.8
e2e_focus "$preview"
xdotool key alt+Cyrillic_o
dialog=$(e2e_wait_window "Список слов" 15 "$teacher")
sleep 0.8
e2e_focus "$dialog"
xdotool key ctrl+a
xdotool type --delay 30 -- "$words/животные.csv"
xdotool key Return
e2e_wait_no_window "Список слов" 10 "$teacher"
sleep 1
e2e_shot preview
e2e_focus "$preview"
xdotool key Return
for _ in $(seq 1 300); do [ -e "$lesson/12.txt" ] && [ -s "$base/menu.txt" ] && break; sleep 0.1; done
[ -e "$lesson/12.txt" ] || e2e_fail "no lesson made from the list within 30 s"
e2e_wait_no_window "Занятие из списка" 10 "$teacher"
sleep 1
e2e_shot lesson-made

cmp -s "$base/menu.txt" <(cp1251 "животные") || e2e_fail "menu.txt is not the one line животные: $(od -c "$base/menu.txt" | head -3)"
cmp -s "$lesson/1.txt" <(cp1251 "Кто говорит мяу?" "кошка") || e2e_fail "1.txt: $(od -c "$lesson/1.txt" | head -3)"
cmp -s "$lesson/10.txt" <(cp1251 "У кого на спине колючки?" "ёж") || e2e_fail "10.txt: $(od -c "$lesson/10.txt" | head -3)"
[ ! -e "$lesson/13.txt" ] || e2e_fail "the line with a letter the lesson files cannot hold became a task"
for n in $(seq 1 12); do
  [ "$(head -c 4 "$lesson/$n.wav")" = RIFF ] || e2e_fail "$n.wav is no WAV"
done
for n in 1 4; do
  [ "$(od -An -tu2 -j 28 -N 2 "$lesson/$n.bmp" | tr -d ' ')" = 24 ] || e2e_fail "$n.bmp is no 24-bit BMP"
done
[ ! -e "$lesson/2.bmp" ] || e2e_fail "task 2 got a picture it has none of"
leftover=$(find "$base" -maxdepth 1 -name '.velgo-*')
[ -z "$leftover" ] || e2e_fail "left in the base folder: $leftover"

# Try it: the quiz in the base folder; the ten questions asked and recorded at the sink.
e2e_focus "$TEACHER_WIN"
xdotool key F9
quiz_win=$(e2e_wait_window Velgo 20)
quiz=$(e2e_window_pid "$quiz_win")
E2E_PIDS+=("$quiz")
e2e_quiz_begin "$quiz_win" "$quiz" "Vova"
recording="$E2E_TMP/questions.wav"
parecord --latency-msec=20 "--device=$sink.monitor" --format=s16le --rate=44100 --channels=1 --file-format=wav "$recording" &
recorder=$!
E2E_PIDS+=("$recorder")
sleep 1
# Each question: "Дальше", the silent attention sound, the 2 s pause, the question; the next
# "Дальше" only once it has been heard whole.
for k in $(seq 1 10); do
  e2e_quiz_next "$quiz_win"
  sleep 5.5
  [ "$k" = 1 ] && e2e_shot question-1
done
kill -INT "$recorder"
for _ in $(seq 1 30); do kill -0 "$recorder" 2>/dev/null || break; sleep 0.1; done
e2e_quiz_end "$quiz_win" "$base"
[ "$SCORE" = 0 ] || e2e_fail "score $SCORE with no cell chosen"

heard=$("$sink_loudness" "$recording") || e2e_fail "the recording could not be measured"
e2e_log "heard at the sink (start ms, length ms, LUFS):"
echo "$heard"
count=$(wc -l <<<"$heard")
[ "$count" = 10 ] || e2e_fail "$count sounds heard at the sink, not the ten questions"
spread=$(awk '{ if (NR == 1 || $3 < lo) lo = $3; if (NR == 1 || $3 > hi) hi = $3 } END { printf "%.2f %.2f %.2f\n", lo, hi, hi - lo }' <<<"$heard")
e2e_log "loudness at the sink: quietest, loudest, spread (LU): $spread"
awk -v s="${spread##* }" 'BEGIN { exit !(s <= 2.0) }' || e2e_fail "the questions' loudness spreads over ${spread##* } LU, more than 2"
e2e_click_control "$quiz_win" 0 0 272 176 75 25 # Exit
e2e_wait_exit "$quiz" 6
e2e_log "passed"
