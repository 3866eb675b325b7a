# Sourced: starts a PulseAudio server of our own with a null sink "ci_sink" (own runtime folder,
# own process) so tests can record what really reached an audio output; stops it by its pid.
# scripts/pipewire.sh starts PipeWire in its place, with the same sink.
velgo_start_pulse() {
  export XDG_RUNTIME_DIR
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/velgo-pulse.XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  unset PULSE_SERVER
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n --system=false \
    --load="module-null-sink sink_name=ci_sink" --load=module-native-protocol-unix \
    --log-target=file:"$XDG_RUNTIME_DIR/pulse.log" >/dev/null 2>&1 || true
  velgo_audio_server_ready PulseAudio "$XDG_RUNTIME_DIR/pulse.log"
}

# velgo_audio_server_ready NAME LOG: the server answers within 5 s; its sink "ci_sink" becomes
# the default output and its monitor the default input, a recorder is kept on it, and
# VELGO_AUDIO_SINK names it for the tests.
velgo_audio_server_ready() {
  local ok=""
  for _ in $(seq 1 50); do
    if pactl info >/dev/null 2>&1 && pactl list short sinks 2>/dev/null | grep -q '\bci_sink\b'; then
      ok=1
      break
    fi
    sleep 0.1
  done
  if [ -z "$ok" ]; then
    echo "audio: the $1 server did not start; its log:" >&2
    cat "$2" >&2 2>/dev/null || true
    return 1
  fi
  pactl set-default-sink ci_sink >/dev/null
  # What reaches the sink is what a program recording from "the microphone" hears.
  pactl set-default-source ci_sink.monitor >/dev/null
  # While idle the null sink renders ahead; one recorder kept running from the start keeps
  # later recordings in step with the wall clock.
  parec --latency-msec=20 --device=ci_sink.monitor >/dev/null 2>&1 &
  VELGO_PAREC_PID=$!
  sleep 2.1
  export VELGO_AUDIO_SINK=ci_sink
}

velgo_stop_recorder() {
  [ -n "${VELGO_PAREC_PID:-}" ] && kill "$VELGO_PAREC_PID" 2>/dev/null || true
  unset VELGO_PAREC_PID VELGO_AUDIO_SINK
}

# velgo_kill_and_wait PID...: each is asked to end and waited for (5 s at most), so that its
# runtime folder can go and a next start finds no half-gone server.
velgo_kill_and_wait() {
  local pid
  for pid in "$@"; do kill "$pid" 2>/dev/null || true; done
  for pid in "$@"; do
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  done
}

velgo_stop_pulse() {
  velgo_stop_recorder
  case "${XDG_RUNTIME_DIR:-}" in
    /tmp/velgo-pulse.*) ;;
    *) return 0 ;;
  esac
  [ -f "$XDG_RUNTIME_DIR/pulse/pid" ] && velgo_kill_and_wait "$(cat "$XDG_RUNTIME_DIR/pulse/pid")"
  rm -rf "$XDG_RUNTIME_DIR"
}
