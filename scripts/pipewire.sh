# Sourced: starts a PipeWire of our own (PipeWire, its session manager WirePlumber and its
# PulseAudio service, on a D-Bus session bus of their own, without a service manager) with a
# null sink "ci_sink", so the sound tests can run on it as on scripts/pulse.sh's server; stops
# it again by the process ids it noted.
. "$(dirname "${BASH_SOURCE[0]}")/pulse.sh"

velgo_start_pipewire() {
  export XDG_RUNTIME_DIR XDG_CONFIG_HOME DBUS_SESSION_BUS_ADDRESS
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/velgo-pipewire.XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  unset PULSE_SERVER
  # The sink is PipeWire's own, not the PulseAudio service's, so it outlasts a restart of that
  # service (a test restarts it).
  XDG_CONFIG_HOME=$XDG_RUNTIME_DIR/config
  mkdir -p "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d"
  cat >"$XDG_CONFIG_HOME/pipewire/pipewire.conf.d/ci-sink.conf" <<'CONF'
context.objects = [
  { factory = adapter
    args = {
      factory.name = support.null-audio-sink
      node.name = "ci_sink"
      node.description = "ci_sink"
      media.class = "Audio/Sink"
      audio.position = [ FL FR ]
      monitor.channel-volumes = true
    }
  }
]
CONF
  DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
  dbus-daemon --session --fork --address="$DBUS_SESSION_BUS_ADDRESS" --print-pid=1 >"$XDG_RUNTIME_DIR/dbus.pid"
  local program
  VELGO_PIPEWIRE_PIDS=()
  for program in pipewire wireplumber pipewire-pulse; do
    (cd / && exec "$program" >>"$XDG_RUNTIME_DIR/pipewire.log" 2>&1) &
    VELGO_PIPEWIRE_PIDS+=($!)
    sleep 0.3
  done
  velgo_audio_server_ready pipewire "$XDG_RUNTIME_DIR/pipewire.log"
}

velgo_stop_pipewire() {
  velgo_stop_recorder
  case "${XDG_RUNTIME_DIR:-}" in
    /tmp/velgo-pipewire.*) ;;
    *) return 0 ;;
  esac
  local pids=("${VELGO_PIPEWIRE_PIDS[@]}")
  # A test may have restarted the PulseAudio service: the one running now named its pid here.
  [ -f "$XDG_RUNTIME_DIR/pulse/pid" ] && pids+=("$(cat "$XDG_RUNTIME_DIR/pulse/pid")")
  [ -f "$XDG_RUNTIME_DIR/dbus.pid" ] && pids+=("$(cat "$XDG_RUNTIME_DIR/dbus.pid")")
  velgo_kill_and_wait "${pids[@]}"
  VELGO_PIPEWIRE_PIDS=()
  rm -rf "$XDG_RUNTIME_DIR"
  unset XDG_CONFIG_HOME DBUS_SESSION_BUS_ADDRESS
}
