#!/usr/bin/env bash
# ./play's room service: the one it starts goes when the game ends, with the game's exit status kept; one that
# was already running is left alone. Usage: RoomdStartTest.sh <source folder> <roomd binary>
set -u
source "$1/tools/roomd-start.sh"
roomd="$2"
work="$(mktemp -d)"
failures=0

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

wait_until() {
  local i
  for i in $(seq 1 100); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

check() {
  if ! eval "$2"; then
    echo "FAILED: $1"
    failures=$((failures + 1))
  fi
}

port=49152
while listening "$port"; do port=$((port + 1)); done
mkdir -p "$work/build/server"
ln -s "$(realpath "$roomd")" "$work/build/server/roomd"
echo "KORVAXA_ROOM_PORT:STRING=$port" >"$work/build/CMakeCache.txt"

# The game stands in as a command that waits for the service, then ends with status 3.
game="wait_until listening $port && exit 3"
(korvaxa_run_with_roomd "$work/build" bash -c "$(declare -f listening wait_until); $game")
status=$?
check "the game's exit status is kept (got $status)" '[ "$status" -eq 3 ]'
check "the service it started is gone with the game" '! listening "$port"'

"$roomd" --listen "127.0.0.1:$port" >/dev/null 2>&1 &
own=$!
wait_until listening "$port"
(korvaxa_run_with_roomd "$work/build" true)
check "a service already running stays" 'kill -0 "$own" 2>/dev/null && listening "$port"'
kill "$own"
wait "$own" 2>/dev/null

rm -rf "$work"
[ "$failures" -eq 0 ] && echo "roomd start test passed"
exit "$failures"
