#!/usr/bin/env bash
# The Debian packages on this machine, as a school would meet them: the pupil's package `velgo`
# installed alone with apt-get, the launcher started from the menu's command with a fresh home
# folder (intro, then the installed quiz in ~/Velgo, where a whole exercise is played), started
# again (the teacher's menu.txt kept), with VELGO_BASE, and with /etc/velgo/base naming a folder
# the user cannot write (the message); then the teacher's package added and its program started;
# then both removed, leaving nothing but the base folders. With APPENDER (a program that appends
# a result line through the quiz's own code), also a classroom's shared folder used by two
# pupil accounts. Needs root.
# Usage: package_test.sh DEB TEACHER_DEB SHOTS_DIR [APPENDER]
. "$(dirname "$0")/../e2e/lib.sh"
E2E_NAME=package
deb=$(realpath "$1")
teacher_deb=$(realpath "$2")
E2E_SHOTS=$3
appender=${4:-}
CLASS_USERS=()
SETTINGS=/etc/velgo/base
INSTALLED=""
WROTE_SETTINGS=""

package_cleanup() {
  local user
  for user in "${CLASS_USERS[@]}"; do userdel "$user" 2>/dev/null || true; done
  [ ${#CLASS_USERS[@]} -gt 0 ] && groupdel velgo-class 2>/dev/null
  [ -n "$WROTE_SETTINGS" ] && rm -f "$SETTINGS" && rmdir --ignore-fail-on-non-empty "$(dirname "$SETTINGS")"
  [ -n "$INSTALLED" ] && dpkg -s velgo >/dev/null 2>&1 && apt_get remove velgo
  e2e_cleanup
}
trap package_cleanup EXIT
trap 'exit 130' INT TERM HUP PIPE

apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@" >"$E2E_TMP/apt.log" 2>&1 \
    || { cat "$E2E_TMP/apt.log" >&2; return 1; }
}

# launch NAME [VAR=VALUE...] [--teacher]: /usr/bin/velgo as the menu starts it (from /), with that
# environment; its pid (the intro's, which the launcher becomes) goes to E2E_PID.
launch() {
  local name=$1 args=()
  shift
  [ "${*: -1}" = --teacher ] && args=(--teacher) && set -- "${@:1:$#-1}"
  (cd / && exec env "$@" /usr/bin/velgo "${args[@]}") >"$E2E_TMP/$name.log" 2>&1 &
  E2E_PID=$!
  E2E_PIDS+=("$E2E_PID")
}

# expect_intro PID FOLDER SHOT: the installed intro shows, run by that process in FOLDER.
expect_intro() {
  local pid=$1 folder=$2
  SPLASH=$pid
  SPLASH_WIN=$(e2e_wait_window "Привет !" 20 "$pid")
  [ "$(readlink "/proc/$pid/exe")" = /usr/lib/velgo/splash ] || e2e_fail "the intro is $(readlink "/proc/$pid/exe")"
  [ "$(readlink "/proc/$pid/cwd")" = "$folder" ] || e2e_fail "the intro runs in $(readlink "/proc/$pid/cwd"), not $folder"
  sleep 1.5
  e2e_geometry "$SPLASH_WIN"
  e2e_shot "$3"
}

stop() {
  kill "$1" 2>/dev/null || true
  e2e_wait_exit "$1" 5
}

# class_race FOLDER: both pupils, umask 022, end their exercise at the same moment on a fresh
# folder like FOLDER, a hundred times: each appends a result line and then an answers record,
# each file begun by both at once (two programs waiting at a barrier this test opens once both
# wait there). Every line arrives, no pupil is refused, each file has the folder's access.
class_race() {
  local template=$1 rounds=100 round folder barrier inode file mode pids n status left lines=0 failed=0
  barrier=$E2E_TMP/barrier
  : >"$barrier"
  chmod 644 "$barrier"
  inode=$(stat -c %i "$barrier")
  for round in $(seq 1 $rounds); do
    folder=$E2E_TMP/race-$round
    mkdir "$folder"
    chgrp --reference="$template" "$folder"
    chmod --reference="$template" "$folder"
    for mode in append record; do
      case $mode in append) file=rezultat.txt ;; record) file=otvety.jsonl ;; esac
      exec 8<"$barrier"
      flock -x 8
      pids=()
      for n in 1 2; do
        # (without the test's hold on the barrier, which would keep them out of it for good)
        runuser -u "velgo-pupil$n" -- sh -c 'umask 022; exec "$@"' sh "$E2E_TMP/appender" --barrier "$barrier" \
          "$mode" "$folder/$file" "Ученик $n" >"$E2E_TMP/race-$n.log" 2>&1 8<&- &
        pids+=($!)
      done
      # Both wait at the barrier (their requests stand in the kernel's lock table), then it opens.
      for _ in $(seq 1 500); do
        [ "$(grep -c -- "-> FLOCK .*:$inode " /proc/locks)" -ge 2 ] && break
        sleep 0.01
      done
      [ "$(grep -c -- "-> FLOCK .*:$inode " /proc/locks)" -ge 2 ] || e2e_fail "round $round: the pupils did not reach the barrier"
      exec 8<&-
      for n in 1 2; do
        status=0
        wait "${pids[$((n - 1))]}" || status=$?
        [ "$status" -eq 0 ] || { failed=$((failed + 1)); e2e_log "round $round, pupil $n, $file: $(cat "$E2E_TMP/race-$n.log")"; }
      done
      lines=$((lines + $(tr -cd '\n' <"$folder/$file" | wc -c)))
      [ "$(stat -c '%a %G' "$folder/$file")" = "660 velgo-class" ] \
        || e2e_fail "round $round: $file is $(stat -c '%a %G' "$folder/$file")"
    done
    left=$(find "$folder" -mindepth 1 ! -name rezultat.txt ! -name otvety.jsonl)
    [ -z "$left" ] || e2e_fail "round $round left behind: $left"
    rm -r "$folder"
  done
  e2e_log "two pupils at the same moment, $rounds rounds, both files: $lines lines of $((4 * rounds)), $failed refused"
  [ "$failed" -eq 0 ] && [ "$lines" -eq $((4 * rounds)) ] || e2e_fail "pupils writing at the same moment lost lines"
}

mkdir -p "$E2E_SHOTS"
rm -f "$E2E_SHOTS/$E2E_NAME"-*.png
E2E_TMP=$(mktemp -d /tmp/velgo-package.XXXXXX)
chmod 755 "$E2E_TMP"
# One package test on a machine at a time: they install and remove the same package.
exec 9>/tmp/velgo-package-test.lock
flock 9
[ ! -e "$SETTINGS" ] || e2e_fail "$SETTINGS exists already; this test would change it"

e2e_log "installing $deb"
INSTALLED=yes
apt_get install "$deb"
# The pupil's machine gets neither the teacher's program nor what only that needs.
[ ! -e /usr/lib/velgo/velgo-teacher ] || e2e_fail "the pupil's package holds the teacher's program"
depends=$(dpkg-query -W -f='${Depends}' velgo)
grep -q -i -E 'charts|sdl|espeak|libarchive' <<<"$depends" && e2e_fail "the pupil's package depends on the teacher's libraries: $depends"
for f in /usr/bin/velgo /usr/lib/velgo/velgo /usr/lib/velgo/splash; do
  [ -x "$f" ] || e2e_fail "$f is not installed"
  sections=$(readelf -S "$f")
  grep -q '\.debug_info\|\.symtab' <<<"$sections" && e2e_fail "$f is not stripped"
done
# (Read from the package: a slimmed system may leave manual pages out when installing.)
contents=$(dpkg-deb -c "$deb")
grep -q ' ./usr/share/man/man1/velgo.1.gz$' <<<"$contents" || e2e_fail "no manual page for velgo"
[ -s /usr/share/velgo/sample/menu.txt ] || e2e_fail "no sample lessons"

e2e_display
E2E_DPI=$(e2e_dpi)

# First start with a fresh home: ~/Velgo is made from the sample; "OK" starts the installed quiz
# there.
home=$E2E_TMP/home
mkdir "$home"
launch first HOME="$home"
expect_intro "$E2E_PID" "$home/Velgo" first-start-intro
diff -r /usr/share/velgo/sample "$home/Velgo" >/dev/null || e2e_fail "~/Velgo is not a copy of the sample"
e2e_click_splash_ok
quiz="" velgo=""
for _ in $(seq 1 100); do
  for w in $(xdotool search --onlyvisible --name '^Velgo$' 2>/dev/null || true); do
    pid=$(e2e_window_pid "$w")
    [[ $pid =~ ^[0-9]+$ ]] && [ "$(readlink "/proc/$pid/exe")" = /usr/lib/velgo/velgo ] && quiz=$w velgo=$pid
  done
  [ -n "$quiz" ] && break
  sleep 0.1
done
[ -n "$quiz" ] || e2e_fail "the installed quiz did not come up within 10 s"
E2E_PIDS+=("$velgo")
[ "$(readlink "/proc/$velgo/cwd")" = "$home/Velgo" ] || e2e_fail "the quiz runs in $(readlink "/proc/$velgo/cwd")"
sleep 1
e2e_shot first-start-quiz
# A whole exercise on the sample's first lesson in ~/Velgo; its line goes to ~/Velgo/rezultat.txt.
e2e_quiz_wrong_exercise "$quiz" "$velgo" "Ира" "$home/Velgo"
stop "$velgo"
rm "$home/Velgo/rezultat.txt"

# Second start: the teacher's own menu.txt stays as it is.
printf 'Животные\r\n' | iconv -f UTF-8 -t CP1251 >"$home/Velgo/menu.txt"
cp "$home/Velgo/menu.txt" "$E2E_TMP/menu.txt"
launch second HOME="$home"
expect_intro "$E2E_PID" "$home/Velgo" second-start-intro
cmp -s "$home/Velgo/menu.txt" "$E2E_TMP/menu.txt" || e2e_fail "the second start changed ~/Velgo/menu.txt"
stop "$E2E_PID"

# VELGO_BASE names the folder: the intro runs there and no ~/Velgo is made.
classroom=$E2E_TMP/classroom
cp -r /usr/share/velgo/sample "$classroom"
other=$E2E_TMP/other-home
mkdir "$other"
launch variable HOME="$other" VELGO_BASE="$classroom"
expect_intro "$E2E_PID" "$classroom" velgo-base-intro
[ ! -e "$other/Velgo" ] || e2e_fail "VELGO_BASE was set, yet ~/Velgo was made"
stop "$E2E_PID"

# /etc/velgo/base names a folder this user cannot write (root's, and the user is nobody):
# a message box and standard error name the folder and the file to fix; no intro.
readonly_base=$E2E_TMP/readonly
cp -r /usr/share/velgo/sample "$readonly_base"
chmod -R a-w "$readonly_base"
mkdir -p "$(dirname "$SETTINGS")"
WROTE_SETTINGS=yes
echo "$readonly_base" >"$SETTINGS"
(cd / && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
  env HOME="$E2E_TMP/nobody-home" XDG_RUNTIME_DIR= /usr/bin/velgo) >"$E2E_TMP/readonly.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
box=$(e2e_wait_window Velgo 20 "$pid")
sleep 0.5
e2e_shot readonly-message
grep -q "$readonly_base" "$E2E_TMP/readonly.log" && grep -q "$SETTINGS" "$E2E_TMP/readonly.log" \
  || e2e_fail "standard error does not name the folder and $SETTINGS: $(cat "$E2E_TMP/readonly.log")"
xdotool search --all --pid "$pid" --name '^Привет !$' >/dev/null 2>&1 && e2e_fail "the intro started anyway"
e2e_focus "$box"
xdotool key Return
e2e_wait_exit "$pid" 5
status=0
wait "$pid" || status=$?
[ "$status" -eq 1 ] || e2e_fail "the launcher ended with status $status after the message"
rm -f "$SETTINGS"
rmdir --ignore-fail-on-non-empty "$(dirname "$SETTINGS")"
WROTE_SETTINGS=""

# A classroom: a group, two pupil accounts, a setgid folder the group may write, named in
# /etc/velgo/base. Each pupil, with a strict umask, appends a result line through the quiz's own
# code; the second pupil can write to the file the first one made; then both at the same moment
# on fresh folders (class_race).
if [ -n "$appender" ]; then
  groupadd velgo-class
  for user in velgo-pupil1 velgo-pupil2; do
    useradd -M -N -g velgo-class -s /usr/sbin/nologin "$user"
    CLASS_USERS+=("$user")
  done
  shared=$E2E_TMP/class
  mkdir "$shared"
  chgrp velgo-class "$shared"
  chmod 2770 "$shared"
  mkdir -p "$(dirname "$SETTINGS")"
  WROTE_SETTINGS=yes
  echo "$shared" >"$SETTINGS"
  install -m 755 "$appender" "$E2E_TMP/appender"
  base=$(head -n1 "$SETTINGS")
  for n in 1 2; do
    line="15.12.2026,10:00:0$n,Ученик $n-20  баллов."
    out=$(runuser -u "velgo-pupil$n" -- sh -c 'umask 077; exec "$@"' sh "$E2E_TMP/appender" append "$base/rezultat.txt" "$line" 2>&1) \
      || e2e_fail "pupil $n could not append: $out"
    e2e_log "pupil $n appended: $line"
  done
  lines=$(iconv -f cp1251 -t utf-8 "$shared/rezultat.txt" | tr -d '\r')
  [ "$lines" = $'15.12.2026,10:00:01,Ученик 1-20  баллов.\n15.12.2026,10:00:02,Ученик 2-20  баллов.' ] \
    || e2e_fail "the shared results file holds: $lines"
  [ "$(stat -c '%a %U %G' "$shared/rezultat.txt")" = "660 velgo-pupil1 velgo-class" ] \
    || e2e_fail "the shared results file is $(stat -c '%a %U %G' "$shared/rezultat.txt")"
  class_race "$shared"
  rm -f "$SETTINGS"
  rmdir --ignore-fail-on-non-empty "$(dirname "$SETTINGS")"
  WROTE_SETTINGS=""
fi

# Without the teacher's package, "velgo --teacher" says what to install.
launch no-teacher HOME="$other" VELGO_BASE="$classroom" DISPLAY= --teacher
e2e_wait_exit "$E2E_PID" 5
grep -q velgo-teacher "$E2E_TMP/no-teacher.log" || e2e_fail "velgo --teacher without the package: $(cat "$E2E_TMP/no-teacher.log")"

# The teacher's package added: its program starts from the launcher in the base folder.
apt_get install "$teacher_deb"
[ -x /usr/lib/velgo/velgo-teacher ] || e2e_fail "the teacher's package did not install its program"
launch teacher HOME="$other" VELGO_BASE="$classroom" XDG_CONFIG_HOME="$E2E_TMP/config" --teacher
twin=$(e2e_wait_window "Velgo: учитель — $classroom" 30 "$E2E_PID")
sleep 1
e2e_shot teacher
# The Results page is a module of its own, loaded from beside the program when first opened.
e2e_focus "$twin"
xdotool key ctrl+2
for _ in $(seq 1 50); do grep -q /usr/lib/velgo/pages/velgo-teacher-results.so "/proc/$E2E_PID/maps" && break; sleep 0.1; done
grep -q /usr/lib/velgo/pages/velgo-teacher-results.so "/proc/$E2E_PID/maps" || e2e_fail "the Results page's module was not loaded"
grep -q libQt6Charts "/proc/$E2E_PID/maps" || e2e_fail "the Results page's charts library was not loaded"
sleep 0.5
e2e_shot teacher-results
stop "$E2E_PID"

# Removal takes every file of both packages and leaves the base folders.
{ dpkg -L velgo; dpkg -L velgo-teacher; } >"$E2E_TMP/files"
apt_get remove velgo velgo-teacher
INSTALLED=""
left=$(while read -r f; do [ -d "$f" ] || [ ! -e "$f" ] || echo "$f"; done <"$E2E_TMP/files")
[ -z "$left" ] || e2e_fail "left after removal: $left"
for d in /usr/lib/velgo /usr/share/velgo /usr/share/doc/velgo /usr/share/doc/velgo-teacher; do
  [ ! -e "$d" ] || e2e_fail "$d is still there after removal"
done
cmp -s "$home/Velgo/menu.txt" "$E2E_TMP/menu.txt" && [ -d "$classroom/Животные" ] \
  || e2e_fail "removing the package touched a base folder"
e2e_log "passed"
