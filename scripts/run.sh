#!/usr/bin/env bash
# Installs what is missing, builds and installs the program into build/install,
# starts the local backend stand-in and runs the installed program against it.
# The stand-in stops when the program exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)" --target Tandiq app tandiq-speech-check \
  backend_standin_files speech_runtime
install_dir="$root/build/install"
cmake --install "$root/build" --prefix "$install_dir" >/dev/null

standin_dir="$root/build/standin-run"
"$root/scripts/services/backend-standin.sh" start "$standin_dir"
trap '"$root/scripts/services/backend-standin.sh" stop "$standin_dir"' EXIT
echo "Sign-in codes appear in $standin_dir/standin.log"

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
  secrets_dir=/tmp/tandiq-ss-run-$(id -u)
  keyring_dir=${XDG_DATA_HOME:-$HOME/.local/share}/tandiq/keyring
  "$root/scripts/services/secret-service.sh" start "$secrets_dir" "$keyring_dir"
  trap '"$root/scripts/services/secret-service.sh" stop "$secrets_dir"; "$root/scripts/services/backend-standin.sh" stop "$standin_dir"' EXIT
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$secrets_dir/bus
fi

"$install_dir/Tandiq" "$@"
