# Shell functions the service scripts share: processes recorded by pid and a
# private X server. Sourced, never run.

# Prints the pid recorded in $1 when that process still runs as $2 (a pattern
# of its /proc comm name): never a recycled pid.
recorded_pid() {
  local pid
  [ -f "$1" ] || return 0
  pid=$(tr -dc '0-9' <"$1")
  if [ -n "$pid" ] && [[ "$(cat "/proc/$pid/comm" 2>/dev/null)" == $2 ]]; then
    echo "$pid"
  fi
}

# Waits up to $2 seconds for process $1 to end, without polling.
wait_for_exit() {
  timeout "$2" tail --pid="$1" -f /dev/null
}

# Stops the process recorded in pid file $1 when it still runs as $2: asks it
# to end, and kills it when it has not after 15 seconds.
stop_recorded() {
  local pid
  pid=$(recorded_pid "$1" "$2")
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  wait_for_exit "$pid" 15 || {
    echo "$0: $2 $pid did not stop; killing it" >&2
    kill -9 "$pid" 2>/dev/null || true
    wait_for_exit "$pid" 5 || true
  }
}

# Starts Xvfb in folder $1 on a free display, listening on its local socket
# only, with screen geometry $3, and records its pid in $2. Sets xvfb_display
# to the display number once it accepts clients; fails when it did not start.
start_xvfb() {
  local folder=$1 pid_file=$2 geometry=$3
  local fifo=$folder/display.fifo
  xvfb_display=
  mkfifo "$fifo" || return
  # Xvfb writes its display number into the pipe once it accepts clients.
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "$geometry" 3>"$fifo" >"$folder/xvfb.log" 2>&1 &
  echo $! >"$pid_file"
  read -r -t 30 xvfb_display <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$xvfb_display" ]; then
    echo "$0: Xvfb did not start; see $folder/xvfb.log" >&2
    return 1
  fi
}
