#!/usr/bin/env bash
# Installs what is missing, builds the application, starts the local backend
# stand-in and runs the application against it. The stand-in stops when the
# application exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)" --target Tandiq app backend_standin_files

standin_dir="$root/build/standin-run"
# Accounts and sessions of the local run are kept here from one run to the next
# (README: "Running against the stand-in"); delete the folder to start afresh.
standin_data="$root/build/standin-data"
"$root/scripts/services/backend-standin.sh" start "$standin_dir" 54321 \
  sb_publishable_localstandin_devkey_00000000000 --data-dir "$standin_data"
trap '"$root/scripts/services/backend-standin.sh" stop "$standin_dir"' EXIT
echo "Sign-in codes appear in $standin_dir/standin.log; accounts are kept in $standin_data"

"$root/build/Tandiq" "$@"
