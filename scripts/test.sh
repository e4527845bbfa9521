#!/usr/bin/env bash
# Installs what is missing, builds Linux (build/) and Windows (build-windows/),
# checks the formatting and runs every test, then runs the tests of the code
# sanitizers protect again under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer (build-asan/: only those test programs). Test
# services (PulseAudio, the backend stand-in, Xvfb and Wine's prefix) are CTest
# fixtures: ctest starts and stops them. At the end it prints each phase's
# time and each build's longest compile steps, so a change that slows CI shows in its
# own run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

phases=()
phase() {  # phase <name> <command...>: runs the command and keeps its time
  local name=$1 start=$SECONDS
  shift
  local rc=0
  "$@" || rc=$?
  phases+=("$(printf '%-22s %5d s' "$name" $((SECONDS - start)))")
  return $rc
}

report() {
  echo
  echo "Phase times ($jobs cores):"
  printf '  %s\n' "${phases[@]}"
  for build in build build-windows build-asan; do
    [ -f "$root/$build/.ninja_log" ] || continue
    echo "Longest compile steps of $build/:"
    "$root/scripts/longest-build-steps.sh" "$root/$build" 3 | sed 's/^/  /'
  done
}
# The report never changes the outcome: the test command's status stands.
trap 'rc=$?; report || true; exit $rc' EXIT

phase packages "$root/scripts/install-deps.sh"

phase linux-build bash -c "cmake -S '$root' -B '$root/build' -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  && cmake --build '$root/build' -j $jobs"

phase windows-build bash -c "cmake -S '$root' -B '$root/build-windows' -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE='$root/cmake/mingw-w64-x86_64.cmake' \
  && cmake --build '$root/build-windows' -j $jobs"

phase sanitizer-build bash -c "cmake -S '$root' -B '$root/build-asan' -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTANDIQ_SANITIZE=ON -DTANDIQ_BUILD_BENCH=OFF \
  && cmake --build '$root/build-asan' -j $jobs --target tandiq_tests"

# Tests run at least four at a time: the end-to-end tests spend most of their
# time waiting on speech played at its real pace, so on a two-core machine
# two at a time would leave the cores idle.
test_jobs=$(( jobs < 4 ? 4 : jobs ))

status=0
phase checks bash -c "'$root/scripts/check-format.sh' && '$root/scripts/check-layout.sh' \
  && '$root/scripts/check-qml.sh' '$root/build'" || status=1
phase linux-tests bash -c "cd '$root/build' && ctest --output-on-failure --timeout 600 -j $test_jobs" || status=1
phase windows-tests bash -c "cd '$root/build-windows' && ctest --output-on-failure --timeout 600 -j 2" || status=1
phase sanitizer-tests bash -c "cd '$root/build-asan' && ctest --output-on-failure --timeout 600 -j $test_jobs" || status=1
exit $status
