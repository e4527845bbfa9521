#!/usr/bin/env bash
# A private PulseAudio for tests and benchmarks.
#
#   pulseaudio.sh start <folder> [--no-microphone]
#                                  start it (stopping a leftover of an interrupted run first)
#   pulseaudio.sh stop <folder>    stop it by its process id and remove <folder>
#
# The server listens only on the unix socket <folder>/pulse/native (anonymous
# access, no network module), plays into a null sink "test_out" (the default
# sink, whose monitor is the loopback source) and records from a pipe source
# "test_mic" (the default source): bytes written into the FIFO <folder>/mic.fifo
# come out as 16 kHz mono s16le. Clients reach it with
# PULSE_SERVER=unix:<folder>/pulse/native. Keep <folder> short: a unix socket
# path has at most 107 characters.
#
# With --no-microphone there is no pipe source: the server then names the
# sink's monitor as its default source, as on a computer without a microphone.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/process.sh"

usage() {
  echo "usage: $0 start <folder> [--no-microphone] | stop <folder>" >&2
  exit 2
}
(($# >= 2 && $# <= 3)) || usage
action=$1
folder=$2
microphone=yes
if (($# == 3)); then
  [ "$3" = --no-microphone ] && [ "$action" = start ] || usage
  microphone=no
fi
case $folder in /*) ;; *) echo "$0: <folder> must be absolute" >&2; exit 2 ;; esac

pid_file=$folder/pulse/pid
socket=$folder/pulse/native

stop_server() {
  stop_recorded "$pid_file" pulseaudio
  rm -rf "$folder"
}

start_server() {
  stop_server
  mkdir -p "$folder/pulse" "$folder/state"
  chmod 700 "$folder"
  ((${#socket} < 108)) || { echo "$0: socket path too long: $socket" >&2; exit 1; }
  # Everything the server and its clients keep goes into the private folder.
  export XDG_RUNTIME_DIR=$folder
  export PULSE_RUNTIME_PATH=$folder/pulse
  export PULSE_STATE_PATH=$folder/state
  export PULSE_SERVER=unix:$socket
  modules=(
    -L "module-native-protocol-unix socket=$socket auth-anonymous=1"
    -L "module-null-sink sink_name=test_out"
  )
  if [ $microphone = yes ]; then
    modules+=(-L "module-pipe-source source_name=test_mic file=$folder/mic.fifo format=s16le rate=16000 channels=1")
  fi
  pulseaudio -n --daemonize=yes --use-pid-file=yes --exit-idle-time=-1 --disallow-exit \
    --log-target=file:"$folder/pulseaudio.log" "${modules[@]}"
  pactl set-default-sink test_out
  if [ $microphone = yes ]; then
    pactl set-default-source test_mic
  fi
  echo "PulseAudio $(tr -dc '0-9' <"$pid_file") at unix:$socket"
}

case $action in
  start) start_server ;;
  stop) stop_server ;;
  *) usage ;;
esac
