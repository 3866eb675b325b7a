# Sourced: starts a PulseAudio server of our own with a null sink "ci_sink" (own runtime folder,
# own process) so tests can record what really reached an audio output; stops it by its pid.
velgo_start_pulse() {
  export XDG_RUNTIME_DIR
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/velgo-pulse.XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  unset PULSE_SERVER
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n --system=false \
    --load="module-null-sink sink_name=ci_sink" --load=module-native-protocol-unix \
    --log-target=file:"$XDG_RUNTIME_DIR/pulse.log" >/dev/null 2>&1 || true
  local ok=""
  for _ in $(seq 1 50); do
    if pactl info >/dev/null 2>&1; then ok=1; break; fi
    sleep 0.1
  done
  if [ -z "$ok" ]; then
    echo "pulse: the PulseAudio server did not start" >&2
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

velgo_stop_pulse() {
  [ -n "${VELGO_PAREC_PID:-}" ] && kill "$VELGO_PAREC_PID" 2>/dev/null || true
  unset VELGO_PAREC_PID VELGO_AUDIO_SINK
  case "${XDG_RUNTIME_DIR:-}" in
    /tmp/velgo-pulse.*) ;;
    *) return 0 ;;
  esac
  if [ -f "$XDG_RUNTIME_DIR/pulse/pid" ]; then
    local pid
    pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid")
    kill "$pid" 2>/dev/null || true
    # Wait for it, so that its runtime folder can go and a next start finds no half-gone server.
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -rf "$XDG_RUNTIME_DIR"
}
