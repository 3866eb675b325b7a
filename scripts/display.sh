# Sourced: starts a virtual X display with a window manager when there is no display,
# and stops it when the calling shell exits.
velgo_start_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  VELGO_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  VELGO_WM_PID=$!
  sleep 0.5
  trap velgo_stop_display EXIT
}

velgo_stop_display() {
  [ -n "${VELGO_WM_PID:-}" ] && kill "$VELGO_WM_PID" 2>/dev/null || true
  [ -n "${VELGO_XVFB_PID:-}" ] && kill "$VELGO_XVFB_PID" 2>/dev/null || true
}
