#!/usr/bin/env bash
# Installs what is missing, builds the application, starts the local backend
# stand-in and runs the application against it. The stand-in stops when the
# application exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)" --target Tandiq app backend_standin_files speech_runtime

standin_dir="$root/build/standin-run"
"$root/scripts/services/backend-standin.sh" start "$standin_dir"
trap '"$root/scripts/services/backend-standin.sh" stop "$standin_dir"' EXIT
echo "Sign-in codes appear in $standin_dir/standin.log"

"$root/build/Tandiq" "$@"
