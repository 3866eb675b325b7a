# Sourced: the one way the test command, the end-to-end tests and the run command get an X
# display. velgo_start_display keeps a display that answers; otherwise (or always, with "bare")
# it starts an Xvfb of its own, which picks a free display number itself, and openbox on it
# unless "bare" (without a window manager nothing maximizes). velgo_stop_display stops what it
# started, by process id; the caller sets the trap that calls it.
velgo_start_display() {
  local bare=${1:-}
  if [ -z "$bare" ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local fdfile
  fdfile=$(mktemp /tmp/velgo-display.XXXXXX)
  (cd / && exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1) &
  VELGO_XVFB_PID=$!
  for _ in $(seq 1 100); do [ -s "$fdfile" ] && break; sleep 0.1; done
  if [ ! -s "$fdfile" ]; then
    rm -f "$fdfile"
    echo "display: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
  [ -n "$bare" ] && return 0
  (cd / && exec openbox >/dev/null 2>&1) &
  VELGO_WM_PID=$!
  velgo_wait_wm
}

# velgo_wait_wm: the window manager is running (it has named its check window on the root
# window) within 10 s; until then no window can be activated or given the focus.
velgo_wait_wm() {
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "display: no window manager on $DISPLAY" >&2
  return 1
}

velgo_stop_display() {
  [ -n "${VELGO_WM_PID:-}" ] && kill "$VELGO_WM_PID" 2>/dev/null || true
  [ -n "${VELGO_XVFB_PID:-}" ] && kill "$VELGO_XVFB_PID" 2>/dev/null || true
  VELGO_WM_PID="" VELGO_XVFB_PID=""
}
