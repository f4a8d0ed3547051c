#!/usr/bin/env bash
# Builds the conversion core under the thread sanitizer and runs its tests. Reports whose whole
# stack lies in uninstrumented system libraries are suppressed in tools/tsan.supp; none that
# touches our code ever is.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=thread -DTARNWICK_BUILD_BENCH=OFF
cmake --build build-tsan -j"$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan.supp" \
  ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L '^core' --timeout 900
