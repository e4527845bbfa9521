#!/usr/bin/env bash
# longest-build-steps.sh <build folder> [count]: the build's longest steps, in
# seconds, from Ninja's log (the newest entry of each output).
set -euo pipefail
log="$1/.ninja_log"
count=${2:-10}
awk -F'\t' '!/^#/ { took[$4] = ($2 - $1) / 1000 }
  END { for (out in took) printf "%7.1f s  %s\n", took[out], out }' "$log" |
  sort -rn | head -n "$count"
