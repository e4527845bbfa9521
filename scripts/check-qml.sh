#!/usr/bin/env bash
# Fails when qmllint warns about any QML file of ours. Run after a build: the
# modules' type descriptions come from <build>/qml.
# Usage: check-qml.sh [build folder, default build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
qmllint=/usr/lib/qt6/bin/qmllint
cd "$root"
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.qml' |
  while read -r f; do [ -f "$f" ] && echo "$f"; done)
if ! "$qmllint" -I "$build/qml" "${files[@]}"; then
  echo "qmllint: warnings in the QML files above." >&2
  exit 1
fi
echo "qmllint: ${#files[@]} QML files checked."
