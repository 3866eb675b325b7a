# Every page of the teacher's program on a screen of the size VELGO_SCREEN gives (1024x768, a
# school's, or 1280x1024): the window opens maximized on it and no wider than it, and each page
# (the Lessons page, the Results page with results in it, the editor, the editor with the history
# of changes, the handbook) is saved as a screenshot to look at. That nothing of a page lies
# outside the window is teacher_screen_fit's to prove, control by control.
# Usage: teacher_pages.sh SHIP_DIR SHOTS_DIR
. "$(dirname "$0")/lib.sh"
screen=${VELGO_SCREEN:-1280x1024}
E2E_NAME="teacher_pages-$screen"
e2e_begin "$1" "$2"
[ -x ./velgo-teacher ] || e2e_fail "no velgo-teacher in the ship folder"
size=$(xdpyinfo | awk '/dimensions:/ {print $2}')
[ "$size" = "$screen" ] || e2e_fail "the display is $size, not $screen"

cp1251() { printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP1251; }
cp1251 "05.03.2026,9:07:03,Алёна Петрова-40  баллов." \
       "06.03.2026,10:15:00,Пётр, 5А--10  баллов." \
       "07.03.2026,11:00:00,Алёна Петрова-120  баллов." \
       "09.03.2026,12:30:00,Ваня-170  баллов." >rezultat.txt

e2e_teacher_start "$PWD"
win=$TEACHER_WIN
for _ in $(seq 1 50); do
  xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ && break
  sleep 0.1
done
width=${screen%x*}
if [ "$width" -le 1366 ]; then
  xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ || e2e_fail "the window is not maximized on a $screen screen"
fi
e2e_geometry "$win"
[ "$WIN_W" -le "$width" ] || e2e_fail "the window is $WIN_W pixels wide on a $screen screen"
e2e_shot lessons

e2e_focus "$win"
xdotool key ctrl+2
sleep 1.5
e2e_shot results
e2e_focus "$win"
xdotool key ctrl+3
sleep 1
e2e_shot editor
xdotool key ctrl+h
sleep 0.8
e2e_shot editor-history
xdotool key ctrl+h
sleep 0.3
xdotool key F1
e2e_wait_window "Справка: Velgo для учителя" 10 "$TEACHER_PID" >/dev/null
sleep 0.8
e2e_shot handbook
e2e_log "passed"
