#!/usr/bin/env bash
# Fails when qmllint warns about any QML file of ours, or when one of them
# does not bind its components (pragma ComponentBehavior: Bound). Run after a
# build: the modules' type descriptions come from <build>/qml.
# Usage: check-qml.sh [build folder, default build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
qmllint=/usr/lib/qt6/bin/qmllint
cd "$root"
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.qml' |
  while read -r f; do [ -f "$f" ] && echo "$f"; done)
missing=$(grep -L '^pragma ComponentBehavior: Bound$' "${files[@]}" || true)
if [ -n "$missing" ]; then
  echo "$missing" >&2
  echo "qmllint: the QML files above lack pragma ComponentBehavior: Bound." >&2
  exit 1
fi
if ! "$qmllint" -I "$build/qml" "${files[@]}"; then
  echo "qmllint: warnings in the QML files above." >&2
  exit 1
fi
echo "qmllint: ${#files[@]} QML files checked."
