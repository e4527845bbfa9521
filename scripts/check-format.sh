#!/usr/bin/env bash
# Fails when a C++ source git tracks differs from what clang-format makes of
# it; an untracked file in a checkout is not the project's, so not checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files --cached \
  '*.cpp' '*.h' '*.hpp' '*.cc' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
if ((${#files[@]} == 0)); then exit 0; fi
clang-format --dry-run -Werror "${files[@]}"
echo "Formatting: ${#files[@]} files checked."
