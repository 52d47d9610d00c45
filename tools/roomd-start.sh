# Sourced by ./play: korvaxa_roomd_start starts the local room service in the background when nothing listens on
# its port yet, so that two game windows on this machine can meet. The port is the build's KORVAXA_ROOM_PORT.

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
  echo "Started roomd on 127.0.0.1:$port (log: $build/roomd.log)"
}
