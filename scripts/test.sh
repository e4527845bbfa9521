#!/usr/bin/env bash
# Installs what is missing, builds Linux (build/) and Windows (build-windows/),
# checks the formatting and runs every test, then runs the Qt-free and core
# tests again under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer (build-asan/: only those test programs). Test services (PulseAudio, the
# backend stand-in, Xvfb and Wine's prefix) are CTest fixtures: ctest starts
# and stops them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$jobs"

cmake -S "$root" -B "$root/build-windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
cmake --build "$root/build-windows" -j "$jobs"

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTANDIQ_SANITIZE=ON -DTANDIQ_BUILD_BENCH=OFF
cmake --build "$root/build-asan" -j "$jobs" --target tandiq_tests

status=0
"$root/scripts/check-format.sh" || status=1
"$root/scripts/check-layout.sh" || status=1
"$root/scripts/check-qml.sh" "$root/build" || status=1
(cd "$root/build" && ctest --output-on-failure --timeout 600 -j "$jobs") || status=1
(cd "$root/build-windows" && ctest --output-on-failure --timeout 600 -j 2) || status=1
(cd "$root/build-asan" && ctest --output-on-failure --timeout 600 -j "$jobs") || status=1
exit $status
