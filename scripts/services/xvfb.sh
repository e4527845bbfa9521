#!/usr/bin/env bash
# A private X server (Xvfb) for tests of desktop services.
#
#   xvfb.sh start <folder>   start Xvfb on a free display; its name (":N") goes into <folder>/display
#   xvfb.sh stop <folder>    stop it by its process id and remove <folder>
#
# The server listens on its local socket only (no TCP).
set -euo pipefail

usage() {
  echo "usage: $0 start <folder> | stop <folder>" >&2
  exit 2
}
(($# == 2)) || usage
action=$1
folder=$2
case $folder in /*) ;; *) echo "$0: <folder> must be absolute" >&2; exit 2 ;; esac
pid_file=$folder/xvfb.pid

stop_server() {
  if [ -f "$pid_file" ]; then
    local pid
    pid=$(tr -dc '0-9' <"$pid_file")
    # Only an Xvfb of ours: never signal a recycled pid.
    if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then
      kill "$pid" 2>/dev/null || true
      timeout 15 tail --pid="$pid" -f /dev/null || {
        kill -9 "$pid" 2>/dev/null || true
        timeout 5 tail --pid="$pid" -f /dev/null || true
      }
    fi
  fi
  rm -rf "$folder"
}

start_server() {
  stop_server
  mkdir -p "$folder"
  # Xvfb writes its display number into the pipe once it accepts clients.
  local fifo=$folder/display.fifo display=
  mkfifo "$fifo"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$fifo" >"$folder/xvfb.log" 2>&1 &
  echo $! >"$pid_file"
  read -r -t 30 display <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$display" ]; then
    echo "$0: Xvfb did not start; see $folder/xvfb.log" >&2
    stop_server
    exit 1
  fi
  echo ":$display" >"$folder/display"
  echo "Xvfb $(cat "$pid_file") on display :$display"
}

case $action in
  start) start_server ;;
  stop) stop_server ;;
  *) usage ;;
esac
