#!/usr/bin/env bash
# Runs an installed program against the local backend stand-in, as
# scripts/run.sh does after building:
#
#   run-installed.sh INSTALL_DIR STANDIN_DIR STANDIN_DATA [program arguments...]
#
# Starts the stand-in (its state and log in STANDIN_DIR, its accounts kept in
# STANDIN_DATA between runs) on the build's default port and key, a keyring when the desktop has no Secret Service, then
# the program; both services stop when the program exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: run-installed.sh INSTALL_DIR STANDIN_DIR STANDIN_DATA [arguments...]"
install_dir=${1:?$usage}
standin_dir=${2:?$usage}
standin_data=${3:?$usage}
shift 3

# One run per stand-in folder: a second one would restart the stand-in, its
# database and the keyring under the first, empty its log of codes, and stop
# them all when it closes. The lock is open on fd 9 in this script and the
# program only (the services get 9>&-), so a run that died holds nothing;
# run.sh takes it before installing and hands it down on the same fd.
lock=$standin_dir.lock
mkdir -p "$(dirname "$lock")"
[ /proc/$$/fd/9 -ef "$lock" ] || exec 9>>"$lock"
if ! flock -n 9; then
  echo "Tandiq is already running on the stand-in in $standin_dir (process $(cat "$lock" 2>/dev/null))." >&2
  echo "Its services were left alone: use that window, or close it and run this again." >&2
  exit 1
fi
echo $$ >"$lock"

# The stand-in starts while the keyring does (neither needs the other); the
# program starts once both are ready. Stopping waits for a start still running,
# so nothing it started is left behind.
"$root/scripts/services/backend-standin.sh" start "$standin_dir" 54321 \
  sb_publishable_localstandin_devkey_00000000000 --data-dir "$standin_data" 9>&- &
standin_start=$!
keyring_folder=
stop_services() {
  wait "$standin_start" 2>/dev/null || true
  if [ -n "$keyring_folder" ]; then "$root/scripts/services/secret-service.sh" stop "$keyring_folder"; fi
  "$root/scripts/services/backend-standin.sh" stop "$standin_dir"
}
trap stop_services EXIT

# The signed-in session is sealed with a key kept in the desktop's Secret
# Service. A desktop without one (e.g. only a window manager) gets a keyring on
# a private session bus for the program, its files kept between runs.
secret_service_on_bus() {
  local names
  names=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.ListActivatableNames 2>/dev/null;
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.ListNames 2>/dev/null) || return 1
  # Activatable alone is not enough without a desktop session to unlock it.
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && grep -q "'org.freedesktop.secrets'" <<<"$names"
}
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || ! secret_service_on_bus; then
  # Short: the bus socket's path has a length limit.
  secrets_dir=${TANDIQ_SECRETS_DIR:-/tmp/tandiq-ss-run-$(id -u)}
  keyring_dir=${XDG_DATA_HOME:-$HOME/.local/share}/tandiq/keyring
  "$root/scripts/services/secret-service.sh" start "$secrets_dir" "$keyring_dir" 9>&-
  keyring_folder=$secrets_dir
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$secrets_dir/bus
fi

wait "$standin_start"
echo "Sign-in codes appear in $standin_dir/standin.log; accounts are kept in $standin_data"

"$install_dir/Tandiq" "$@"
