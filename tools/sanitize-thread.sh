#!/usr/bin/env bash
# Builds the conversion path (the tests labelled core and what they load) under the thread
# sanitizer and runs those tests once, then the cases that hand pictures between the encoder's
# frame threads and ours, or feed a session from several threads, TARNWICK_TSAN_REPEAT more times
# (default 10), as their races show only now and then. TARNWICK_TEST_REGEX runs only the tests it
# matches.
# tools/tsan.supp names only functions of the libraries themselves: a report with a frame of ours
# on an access stack is never suppressed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# Tests wait too (for child processes, timers): one more than cores keeps them busy.
test_jobs=$((jobs + 1))
repeat=${TARNWICK_TSAN_REPEAT:-10}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
debug_info=${TARNWICK_DEBUG_INFO:--g}
# The thread sanitizer's makers advise -O1 or more: unoptimised, our pixel loops cost most of the run.
debug_info="$debug_info ${TARNWICK_SANITIZER_OPT:--O1}"
# Clang builds the instrumented tree in well under half the time GCC takes.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTARNWICK_SANITIZE=thread -DTARNWICK_WERROR=ON \
  -DTARNWICK_TEST_REPEAT='EncodedPicture|Threads' -DTARNWICK_BUILD_BENCH=OFF -DTARNWICK_PCH="${TARNWICK_PCH:-OFF}" -DTARNWICK_UNITY_TESTS="${TARNWICK_UNITY_TESTS:-OFF}" -DTARNWICK_UNITY_LIBS="${TARNWICK_UNITY_LIBS:-OFF}" -DCMAKE_C_FLAGS_DEBUG="$debug_info" -DCMAKE_CXX_FLAGS_DEBUG="$debug_info"
cmake --build build-tsan -j"$((jobs + 2))" --target core_tests
# No case labelled for the repeats is a fault, unless a regular expression left them out.
select=()
no_repeats=error
if [ -n "${TARNWICK_TEST_REGEX:-}" ]; then select=(-R "$TARNWICK_TEST_REGEX"); no_repeats=ignore; fi
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan.supp"
# GLib's slice allocator hands blocks from thread to thread under locks the sanitizer cannot see,
# so a block one decoder wrote and another got next looked like a race; through malloc it sees
# each block freed and made anew.
export G_SLICE=always-malloc
# What skipped is listed from the reports of these runs only (tools/skipped-tests.py).
python3 tools/skipped-tests.py --clear build-tsan
ctest --test-dir build-tsan --output-on-failure -j"$test_jobs" -L '^core' --timeout 900 \
  --output-junit "$PWD/build-tsan/Testing/ctest-core.junit.xml" "${select[@]}"
if [ "$repeat" -gt 0 ]; then
  # Each of those cases alone, so that the repeats spread over the cores, repeated inside its one
  # process (GoogleTest reads GTEST_REPEAT): a process of this build costs more to start and to
  # leave than most of the cases cost to run. The run above has already started each case cold.
  GTEST_REPEAT="$repeat" ctest --test-dir build-tsan --output-on-failure -j"$test_jobs" -L '^repeat$' \
    --timeout 900 --output-junit "$PWD/build-tsan/Testing/ctest-repeat.junit.xml" "${select[@]}" --no-tests="$no_repeats"
fi
