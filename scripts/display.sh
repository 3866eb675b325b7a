# Sourced: the one way the test command, the end-to-end tests and the run command get an X
# display. velgo_start_display keeps a display that answers; otherwise (or always, with "bare")
# it starts an Xvfb of its own, which picks a free display number itself, and openbox on it
# unless "bare" (without a window manager nothing maximizes). Its screen is 1280 x 1024, or the
# size VELGO_SCREEN gives ("1024x768"). velgo_stop_display stops what it started, by process id;
# the caller sets the trap that calls it.
velgo_start_display() {
  local bare=${1:-}
  if [ -z "$bare" ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local fdfile
  fdfile=$(mktemp /tmp/velgo-display.XXXXXX)
  # -noreset: the server keeps its state (the keyboard below) when its last program leaves.
  (cd / && exec Xvfb -displayfd 3 -screen 0 "${VELGO_SCREEN:-1280x1024}x24" -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1) &
  VELGO_XVFB_PID=$!
  for _ in $(seq 1 100); do [ -s "$fdfile" ] && break; sleep 0.1; done
  if [ ! -s "$fdfile" ]; then
    rm -f "$fdfile"
    echo "display: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
  velgo_russian_keys || return 1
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

# velgo_russian_keys: the Russian letters on the display's multimedia keys (lower case, and upper
# case with Shift), unless they are there already. xdotool types a letter the keyboard lacks by
# mapping a spare key to it for the one key press, and a program that reads the new mapping
# only after xdotool has taken it back loses the letter; with the letters on the keyboard from
# the start, nothing is mapped while a program runs.
velgo_russian_keys() {
  xmodmap -pke 2>/dev/null | grep -q '\bCyrillic_a\b' && return 0
  local letters=(a be ve ghe de ie io zhe ze i shorti ka el em en o pe er es te u ef ha tse che sha shcha
    hardsign yeru softsign e yu ya)
  local keys=() expressions="" i
  mapfile -t keys < <(xmodmap -pke | awk '$1 == "keycode" && $4 ~ /^XF86/ { print $2 }' | sort -rn)
  if [ ${#keys[@]} -lt ${#letters[@]} ]; then
    echo "display: only ${#keys[@]} multimedia keys for the Russian letters" >&2
    return 1
  fi
  for i in "${!letters[@]}"; do
    expressions+="keycode ${keys[$i]} = Cyrillic_${letters[$i]} Cyrillic_${letters[$i]^^}"$'\n'
  done
  printf '%s' "$expressions" | xmodmap -
  xmodmap -pke | grep -q '\bCyrillic_a\b' || { echo "display: the Russian letters did not reach the keyboard" >&2; return 1; }
}

velgo_stop_display() {
  [ -n "${VELGO_WM_PID:-}" ] && kill "$VELGO_WM_PID" 2>/dev/null || true
  [ -n "${VELGO_XVFB_PID:-}" ] && kill "$VELGO_XVFB_PID" 2>/dev/null || true
  VELGO_WM_PID="" VELGO_XVFB_PID=""
}
