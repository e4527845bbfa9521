#!/usr/bin/env bash
# A private Wine prefix on a headless X display of its own, for the Windows tests.
#
#   wine-prefix.sh start <folder>   start Xvfb on a free display and the prefix's wineserver,
#                                   then boot the prefix <folder>/prefix (stopping a leftover
#                                   of an interrupted run first)
#   wine-prefix.sh stop <folder>    stop the prefix's Wine processes and Xvfb by their ids
#   wine-prefix.sh run <folder> <program> [arguments...]
#                                   run a Windows program under Wine in that prefix, on that
#                                   display, with its exit code
#
# Xvfb listens on its local socket only (no TCP). The prefix stays between runs, so only the
# first start pays for a full `wineboot -i`.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/process.sh"

usage() {
  echo "usage: $0 start <folder> | stop <folder> | run <folder> <program> [arguments...]" >&2
  exit 2
}
(($# >= 2)) || usage
action=$1
folder=$2
shift 2
case $folder in /*) ;; *) echo "$0: <folder> must be absolute" >&2; exit 2 ;; esac

prefix=$folder/prefix
xvfb_pid_file=$folder/xvfb.pid
server_pid_file=$folder/wineserver.pid
display_file=$folder/display
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs: nobody on the display could answer them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

stop_all() {
  local pid
  pid=$(recorded_pid "$server_pid_file" 'wineserver*')
  if [ -n "$pid" ]; then
    # The server ends every Wine process of this prefix (services, explorer, the tests' own
    # leftovers) and then itself.
    wineserver -k 2>/dev/null || true
    wait_for_exit "$pid" 30 || {
      echo "$0: wineserver $pid did not stop; killing it" >&2
      kill -9 "$pid" 2>/dev/null || true
      wait_for_exit "$pid" 5 || true
    }
  fi
  stop_recorded "$xvfb_pid_file" Xvfb
  rm -f "$server_pid_file" "$xvfb_pid_file" "$display_file" "$folder/display.fifo"
}

start_all() {
  stop_all
  mkdir -p "$prefix"
  start_xvfb "$folder" "$xvfb_pid_file" 1920x1200x24 || {
    stop_all
    exit 1
  }
  echo ":$xvfb_display" >"$display_file"
  export DISPLAY=:$xvfb_display

  # A server of our own in the foreground, so that its pid is known.
  wineserver -f -p >"$folder/wineserver.log" 2>&1 &
  echo $! >"$server_pid_file"
  # Wine's background processes keep the output they inherit: send it to a file, or CTest
  # would wait for them.
  local boot=(wineboot)
  [ -f "$prefix/system.reg" ] || boot=(wineboot -i)
  if ! timeout 300 "${boot[@]}" >"$folder/wineboot.log" 2>&1; then
    echo "$0: ${boot[*]} failed; see $folder/wineboot.log" >&2
    stop_all
    exit 1
  fi
  echo "Wine prefix $prefix on display :$xvfb_display" \
    "(Xvfb $(cat "$xvfb_pid_file"), wineserver $(cat "$server_pid_file"))"
}

run_program() {
  (($# >= 1)) || usage
  if [ ! -f "$display_file" ]; then
    echo "$0: the Wine prefix is not started; run: $0 start $folder" >&2
    exit 1
  fi
  DISPLAY=$(cat "$display_file")
  export DISPLAY
  exec wine "$@"
}

case $action in
  start) start_all ;;
  stop) stop_all ;;
  run) run_program "$@" ;;
  *) usage ;;
esac
