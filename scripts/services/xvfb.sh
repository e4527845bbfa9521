#!/usr/bin/env bash
# A private X server (Xvfb) for tests of desktop services.
#
#   xvfb.sh start <folder>   start Xvfb on a free display; its name (":N") goes into <folder>/display
#   xvfb.sh stop <folder>    stop it by its process id and remove <folder>
#
# The server listens on its local socket only (no TCP).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/process.sh"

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
  stop_recorded "$pid_file" Xvfb
  rm -rf "$folder"
}

start_server() {
  stop_server
  mkdir -p "$folder"
  start_xvfb "$folder" "$pid_file" 1280x1024x24 || {
    stop_server
    exit 1
  }
  echo ":$xvfb_display" >"$folder/display"
  echo "Xvfb $(cat "$pid_file") on display :$xvfb_display"
}

case $action in
  start) start_server ;;
  stop) stop_server ;;
  *) usage ;;
esac
