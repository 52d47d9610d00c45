# Sourced by ./play: korvaxa_roomd_start starts the local room service in the background when nothing listens on
# its port yet, so that two game windows on this machine can meet. The port is the build's KORVAXA_ROOM_PORT.
# korvaxa_roomd_stop ends the one korvaxa_roomd_start started, and never one that was already running.

korvaxa_roomd_pid=""

korvaxa_roomd_start() {
  local build="${1:-build/dev}"
  local roomd="$build/server/roomd"
  local port
  port="$(sed -n 's/^KORVAXA_ROOM_PORT:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null)"
  port="${port:-47801}"
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    return 0
  fi
  if [ ! -x "$roomd" ]; then
    echo "roomd is not built ($roomd); PvP will not find a room service"
    return 1
  fi
  nohup "$roomd" --listen "127.0.0.1:$port" >>"$build/roomd.log" 2>&1 &
  korvaxa_roomd_pid=$!
  echo "Started roomd on 127.0.0.1:$port (log: $build/roomd.log)"
}

korvaxa_roomd_stop() {
  [ -n "$korvaxa_roomd_pid" ] || return 0
  kill "$korvaxa_roomd_pid" 2>/dev/null || true
  wait "$korvaxa_roomd_pid" 2>/dev/null || true
  korvaxa_roomd_pid=""
}

# Runs the command with a room service beside it and answers the command's exit status. The service it started
# goes when the command ends, however the command ends, and also when this shell is interrupted.
korvaxa_run_with_roomd() {
  local build="$1"
  shift
  korvaxa_roomd_start "$build" || true
  trap korvaxa_roomd_stop EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  local status=0
  "$@" || status=$?
  korvaxa_roomd_stop
  trap - EXIT INT TERM
  return "$status"
}
