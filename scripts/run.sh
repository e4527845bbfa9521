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

# Accounts and sessions of the local run are kept in build/standin-data from
# one run to the next (README: "Running against the stand-in"); delete the
# folder to start afresh.
exec "$root/scripts/run-installed.sh" "$install_dir" "$root/build/standin-run" \
  "$root/build/standin-data" "$@"
