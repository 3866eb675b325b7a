# Without its clip the intro shows the title picture instead; without the quiz beside it, "OK"
# still ends the intro and starts nothing.
# Usage: splash_fallback.sh SHIP_DIR SHOTS_DIR
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2"
rm -f gimn.avi velgo

e2e_start_splash fallback
# Where the clip would leave the animation control's blue, the title picture shows.
[ "$SIDE_COLOUR" != 0,0,255 ] || e2e_fail "the middle is the clip area's blue: no title picture"
kill -0 "$SPLASH" 2>/dev/null || e2e_fail "the intro ended by itself"
e2e_click_splash_ok
sleep 1
for cwd in /proc/[0-9]*/cwd; do
  [ "$(readlink "$cwd" 2>/dev/null)" = "$(pwd -P)" ] || continue
  pid=${cwd#/proc/}
  pid=${pid%/cwd}
  [ "$pid" = "$$" ] && continue
  e2e_fail "process $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline")) was started in the intro's folder"
done
e2e_log "passed"
