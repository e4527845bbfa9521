#!/usr/bin/env bash
# Fails when a source breaks the layering: nothing in src/core or
# src/features includes src/app, src/core includes no feature, and a feature
# reaches another feature only through its domain/ (its data/ and
# presentation/ are its own).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/src"

violations=$(
  grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+"app/' core features || true
  grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+"features/' core || true
  for feature_dir in features/*/; do
    feature=$(basename "$feature_dir")
    grep -rnE --include='*.h' --include='*.cpp' \
      '^\s*#\s*include\s+"features/[a-z_]+/(data|presentation)/' "$feature_dir" |
      grep -vE "\"features/$feature/" || true
  done
)
if [ -n "$violations" ]; then
  echo "Layering broken (src/core and src/features never include src/app; src/core includes"
  echo "no feature; a feature uses only another feature's domain/):"
  echo "$violations"
  exit 1
fi
echo "Layering: src/core and src/features checked."
