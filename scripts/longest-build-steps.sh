#!/usr/bin/env bash
# longest-build-steps.sh <build folder> [count]: the build's longest compile
# steps (one translation unit each), in seconds, from Ninja's log (the newest
# entry of each object file).
set -eu  # no pipefail: head closing the pipe early is not a failure
log="$1/.ninja_log"
count=${2:-10}
awk -F'\t' '!/^#/ && $4 ~ /\.o(bj)?$/ { took[$4] = ($2 - $1) / 1000 }
  END { for (out in took) printf "%7.1f s  %s\n", took[out], out }' "$log" |
  sort -rn | head -n "$count"
