#!/usr/bin/env bash
# Starts or stops the local backend stand-in (tools/backend-standin).
#
#   backend-standin.sh start STATE_DIR [PORT] [API_KEY] [STANDIN_OPTION...]
#                                                          prints the base URL when ready
#   backend-standin.sh stop  STATE_DIR
#
# STANDIN_OPTIONs go to standin.py as they stand, e.g. --data-dir DIR to keep
# the database across runs (the local run does; tests keep throw-away clusters).
# The state folder holds the log with the one-time codes: it and its files are
# made private to the user.
# PORT 0 lets the system pick a free port (parallel test trees never clash);
# the URL is written to STATE_DIR/url. The default port and key are the build's
# defaults (TANDIQ_BASE_URL, TANDIQ_API_KEY in the top-level CMakeLists.txt).
# Stop ends the stand-in by its process id; the stand-in stops its PostgreSQL
# cluster itself, and anything left over (after a crash) is ended by its pid.
set -euo pipefail
umask 077
root=$(cd "$(dirname "$0")/../.." && pwd)
action=${1:-}
state=${2:-}
if [[ -z "$action" || -z "$state" ]]; then
  echo "usage: $0 start|stop STATE_DIR [PORT] [API_KEY]" >&2
  exit 2
fi
mkdir -p "$state"
chmod 700 "$state"
state=$(cd "$state" && pwd)

wait_gone() { # pid seconds: waits for the process to end, without polling
  timeout "$2" tail --pid="$1" -f /dev/null 2>/dev/null || true
}

alive() { [[ -n "$1" ]] && kill -0 "$1" 2>/dev/null; }

read_pid() { [[ -f "$1" ]] && tr -dc '0-9' <"$1" || true; }

stop_all() {
  local pid pg_pid pg_root
  pid=$(read_pid "$state/standin.pid")
  pg_pid=$(read_pid "$state/postgres.pid")
  pg_root=$(cat "$state/pg_root" 2>/dev/null || true)
  if alive "$pid"; then
    kill -TERM "$pid"
    wait_gone "$pid" 60
    if alive "$pid"; then kill -KILL "$pid"; wait_gone "$pid" 10; fi
  fi
  # Left over only when the stand-in itself died without cleaning up.
  if alive "$pg_pid" && grep -q postgres "/proc/$pg_pid/comm" 2>/dev/null; then
    kill -INT "$pg_pid" # fast shutdown
    wait_gone "$pg_pid" 60
  fi
  if [[ -n "$pg_root" && "$pg_root" == /tmp/tq-pg-* ]]; then rm -rf "$pg_root"; fi
  rm -f "$state/standin.pid" "$state/postgres.pid" "$state/pg_root" "$state/url"
}

case "$action" in
  start)
    stop_all # a stand-in left from an earlier run of this state folder
    port=${3:-54321}
    key=${4:-sb_publishable_localstandin_devkey_00000000000}
    : >"$state/standin.log"
    chmod 600 "$state/standin.log"
    printf '%s\n' "$key" >"$state/apikey"
    /usr/bin/python3 "$root/tools/backend-standin/standin.py" --daemon \
      --state-dir "$state" --port "$port" --api-key "$key" "${@:5}"
    ;;
  stop)
    stop_all
    ;;
  *)
    echo "unknown action: $action" >&2
    exit 2
    ;;
esac
