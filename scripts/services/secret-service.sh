#!/usr/bin/env bash
# A private D-Bus session with a Secret Service (gnome-keyring), for tests and
# for running the application on a desktop that has none.
#
#   secret-service.sh start <folder> [<keyring folder>]
#                                      start it (stopping a leftover of an interrupted run first)
#   secret-service.sh stop <folder>    stop both daemons by their process ids and remove <folder>
#
# The bus listens on the unix socket <folder>/bus; clients reach it with
# DBUS_SESSION_BUS_ADDRESS=unix:path=<folder>/bus. The keyring keeps its files
# in <keyring folder> (default <folder>/data, removed with it; the run command
# gives a lasting one so that secrets outlive the run) and its "login"
# collection (the default one) is unlocked at start, so nothing ever prompts.
# Keep <folder> short: a unix socket path has at most 107 characters.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/process.sh"

usage() {
  echo "usage: $0 start <folder> | stop <folder>" >&2
  exit 2
}
(($# == 2 || $# == 3)) || usage
action=$1
folder=$2
keyring_data=${3:-$folder/data}
case $folder in /*) ;; *) echo "$0: <folder> must be absolute" >&2; exit 2 ;; esac

socket=$folder/bus

stop_service() {
  stop_recorded "$folder/keyring.pid" gnome-keyring-d
  stop_recorded "$folder/dbus.pid" dbus-daemon
  rm -rf "$folder"
}

start_service() {
  stop_service
  mkdir -p "$folder/run" "$folder/home" "$keyring_data"
  chmod 700 "$folder" "$keyring_data"
  ((${#socket} < 108)) || { echo "$0: socket path too long: $socket" >&2; exit 1; }
  # The bus and whatever it starts keep everything in the private folder.
  export HOME=$folder/home XDG_DATA_HOME=$keyring_data XDG_RUNTIME_DIR=$folder/run
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$socket
  dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --fork --nopidfile \
    --print-pid=3 3>"$folder/dbus.pid"
  # The login collection's password: made at random once per keyring folder
  # and kept beside it, readable by the user only; never written in a script.
  local unlock=$keyring_data/unlock
  if [ ! -s "$unlock" ]; then
    (umask 077 && head -c 32 /dev/urandom | base64 >"$unlock")
  fi
  setsid gnome-keyring-daemon --foreground --unlock --components=secrets <"$unlock" \
    >"$folder/keyring.log" 2>&1 &
  echo $! >"$folder/keyring.pid"
  # Ready once the keyring owns its name (asking the bus, which starts
  # nothing) and its default collection answers.
  local ready=no
  for _ in $(seq 150); do
    if gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets 2>/dev/null |
      grep -q true &&
      gdbus call --session --dest org.freedesktop.secrets \
        --object-path /org/freedesktop/secrets/aliases/default \
        --method org.freedesktop.DBus.Properties.Get org.freedesktop.Secret.Collection Locked \
        2>/dev/null | grep -q false; then
      ready=yes
      break
    fi
    sleep 0.1
  done
  if [ $ready = no ]; then
    echo "$0: the Secret Service did not come up:" >&2
    cat "$folder/keyring.log" >&2
    stop_service
    exit 1
  fi
  echo "Secret Service $(cat "$folder/keyring.pid") on $DBUS_SESSION_BUS_ADDRESS"
}

case $action in
  start) start_service ;;
  stop) stop_service ;;
  *) usage ;;
esac
