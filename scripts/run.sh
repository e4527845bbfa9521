#!/usr/bin/env bash
# Installs what is missing, builds and installs the program into build/install,
# starts the local backend stand-in and runs the installed program against it.
# The stand-in stops when the program exits. A second run while one is running
# says so and leaves the first one's program, files and services alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
standin_dir=$build/standin-run

# Taken before installing over the running copy's files; run-installed.sh keeps
# it on the same fd for the rest of the run.
mkdir -p "$build"
exec 9>>"$standin_dir.lock"
if ! flock -n 9; then
  echo "Tandiq is already running from $root (process $(cat "$standin_dir.lock" 2>/dev/null))." >&2
  echo "Nothing was changed under it: use that window, or close it and run this again." >&2
  exit 1
fi
echo $$ >"$standin_dir.lock"

# The package check runs again only once dpkg's database or the list has changed
# since the last check that found everything.
checked=$build/debian-packages.checked
if ! [[ "$checked" -nt /var/lib/dpkg/status && "$checked" -nt "$root/scripts/debian-packages.txt" ]]; then
  # Not handed the lock: a package's install may start a service that outlives it.
  "$root/scripts/install-deps.sh" 9>&-
  touch "$checked"
fi
# Configured once (or when the folder was configured otherwise): after that
# ninja re-runs CMake by itself whenever a CMakeLists.txt changes.
configured() {
  local cache=$build/CMakeCache.txt
  [ -f "$build/build.ninja" ] && [ -f "$cache" ] &&
    grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache" &&
    grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$cache" &&
    grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$cache"
}
if ! configured; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$(nproc)" --target Tandiq app tandiq-speech-check \
  backend_standin_files speech_runtime
install_dir="$build/install"
cmake --install "$build" --prefix "$install_dir" >/dev/null

# Accounts and sessions of the local run are kept in build/standin-data from
# one run to the next (README: "Running against the stand-in"); delete the
# folder to start afresh.
exec "$root/scripts/run-installed.sh" "$install_dir" "$standin_dir" \
  "$build/standin-data" "$@"
