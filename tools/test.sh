#!/usr/bin/env bash
# What CI runs (.ci/run): installs what the project needs on Debian 12, then
#  1. the Release build (the release preset, exactly what tools/run.sh builds for users, with Clang:
#     the program, its tools and the benchmarks);
#  2. every test, the X11 ones included, in an address+undefined sanitizer build (Clang), the demos
#     too: each runs with its measured contrast check on (demo_contrast.*); after that build, every
#     source file it compiled only after others in a unity unit, or did not build, is compiled alone
#     (front end only) with that unit's flags: a file may lean on what a neighbour included, which a
#     build of that file alone (GCC's default, or another batch size) would not find;
#  3. the conversion path's tests (label core) in a thread-sanitizer build (Clang), then the cases
#     that hand pictures or samples across threads again, each alone, ten times;
#  4. the fuzz targets, which the sanitizer build of step 2 links with libFuzzer too, each run for
#     FUZZ_SECONDS (default 15) from its corpus.
# At the end, whether or not anything failed, every test that skipped is listed with its reason
# (tools/skipped-tests.py): a case that skipped leaves its run passed in CTest's summary.
# Warnings are errors in every build. TARNWICK_TEST_STEPS="release asan fuzz tsan" picks steps;
# TARNWICK_TEST_REGEX runs only the CTest tests it matches in each.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

jobs=$(nproc)
# A build keeps every core busy while a unit waits on the disk or one link runs alone: two jobs more
# than cores, ninja's own default.
build_jobs=$((jobs + 2))
# Tests wait too (for child processes, the X server, timers): one more than cores keeps them busy.
test_jobs=$((jobs + 1))
steps=${TARNWICK_TEST_STEPS:-release asan tsan fuzz}
# Compiler caches are shared between clones wherever they lie: paths below the clone are hashed
# relative to it, and the working folder is left out of the hash even where debug information
# names it.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# Units built with a precompiled header are cached only when the cache may ignore its macros' and
# headers' times.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
select=()
if [ -n "${TARNWICK_TEST_REGEX:-}" ]; then select=(-R "$TARNWICK_TEST_REGEX"); fi
# Tests write only below the temporary folder; their caches too.
export TMPDIR=${TMPDIR:-/tmp}

# Every configuration is built from scratch here, each with Clang: it compiles our units 1.6 to
# 1.9 times faster than GCC 12, and precompiled standard headers nearly halve that again (GCC 12
# compiles slower with them than without). The Release build is the release preset, which
# tools/run.sh builds (no tests: they are built and run in the sanitizer builds); the variables
# below set the other builds.
export TARNWICK_PCH=${TARNWICK_PCH:-ON}
# Test files compile a few at a time in one unit: a third of their CPU time; library files eight
# at a time (the default in Release builds).
export TARNWICK_UNITY_TESTS=${TARNWICK_UNITY_TESTS:-ON}
export TARNWICK_UNITY_LIBS=${TARNWICK_UNITY_LIBS:-ON}
common=(-DTARNWICK_UNITY_TESTS="$TARNWICK_UNITY_TESTS" -DTARNWICK_UNITY_LIBS="$TARNWICK_UNITY_LIBS")

# Sanitizer reports need file and line only: line tables build faster than full debug information.
# Optimised at -O1, as the sanitizers' makers advise: it costs about an eighth more to compile and
# takes the tests' CPU time under the address sanitizer from 61 to 26 seconds in the program's and
# the skinned forms' tests, whose drawing and pixel loops ran unoptimised before.
export TARNWICK_DEBUG_INFO=-g1 TARNWICK_SANITIZER_OPT=-O1
sanitizer_flags=(-DCMAKE_C_FLAGS_DEBUG="$TARNWICK_DEBUG_INFO $TARNWICK_SANITIZER_OPT"
  -DCMAKE_CXX_FLAGS_DEBUG="$TARNWICK_DEBUG_INFO $TARNWICK_SANITIZER_OPT")

# Each step's wall time and CPU time (user+system of everything it ran) are listed again at the
# end, where a CI log's tail shows them: the CPU time tells what a machine with fewer cores takes.
timings=()
step_name=""
step_start=$SECONDS
# CPU seconds of the finished children so far (cutime+cstime of this shell, read in the shell
# itself: a subshell would count its own children), left in $cpu.
cpu_now() {
  local stat
  read -r -a stat </proc/$$/stat
  cpu=$(( (stat[15] + stat[16]) / $(getconf CLK_TCK) ))
}
cpu_now
step_cpu=$cpu
end_step() {
  if [ -n "$step_name" ]; then
    cpu_now
    timings+=("$(printf '%5d s %7d CPU-s  %s' $((SECONDS - step_start)) $((cpu - step_cpu)) "$step_name")")
  fi
}
step() {
  end_step
  step_name=$1
  step_start=$SECONDS
  cpu_now
  step_cpu=$cpu
  printf '\n==== %s (%s)\n' "$1" "$(date -u +%H:%M:%S)"
}
# Also after a failure: the timings show where CI's time goes, and the skipped tests come last.
report_timings() {
  end_step
  step_name=""
  printf '%s\n' "${timings[@]}"
  cpu_now
  printf '%5d s %7d CPU-s  in all\n' "$SECONDS" "$cpu"
  python3 tools/skipped-tests.py "${tested[@]}" || true
}
# The build folders whose tests this run started.
tested=()
trap report_timings EXIT
wants() { [[ " $steps " == *" $1 "* ]]; }

step "packages"
bash tools/install-deps.sh

if wants release; then
  step "Release build"
  # What tools/run.sh builds for users, the release preset, from scratch, with warnings as errors.
  cmake --preset release -B build-release -DTARNWICK_WERROR=ON
  cmake --build build-release -j"$build_jobs"
fi

# Clang's checker caught stack objects used after their scope that GCC's let pass. The fuzz
# targets are built here too, linked with libFuzzer, the libraries they name compiled for its
# coverage: one build less than a fuzz tree of their own.
configure_asan() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTARNWICK_SANITIZE=address -DTARNWICK_FUZZ=ON -DTARNWICK_WERROR=ON -DTARNWICK_BUILD_BENCH=OFF -DTARNWICK_BUILD_DEMOS=ON "${sanitizer_flags[@]}" \
    -DTARNWICK_PCH="$TARNWICK_PCH" "${common[@]}"
}

if wants asan; then
  step "address+undefined sanitizer build"
  configure_asan
  cmake --build build-asan -j"$build_jobs"
  step "each source file alone"
  python3 tools/check-units.py build-asan -j"$build_jobs" --unproven
  step "address+undefined sanitizer: every test"
  python3 tools/skipped-tests.py --clear build-asan
  tested+=(build-asan)
  # The leak checker of Clang 14 misreads the dynamic TLS of libraries loaded at run time under
  # Debian 12's C library and crashes at exit ("Tracer caught signal 11"): it is kept from
  # tracking that TLS.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
    LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j"$test_jobs" --timeout 900 --output-junit "$root/build-asan/Testing/ctest.junit.xml" "${select[@]}"
fi

if wants tsan; then
  step "thread sanitizer build and the conversion path's tests"
  tested+=(build-tsan)
  TARNWICK_TSAN_REPEAT=${TARNWICK_TSAN_REPEAT:-10} bash tools/sanitize-thread.sh
fi

if wants fuzz; then
  # A smoke run: the corpora are replayed in every build above; long runs are made by hand.
  step "fuzz targets, ${FUZZ_SECONDS:-15} s each"
  if ! wants asan; then configure_asan; fi
  FUZZ_BUILD=build-asan bash tools/fuzz.sh "${FUZZ_SECONDS:-15}"
fi

end_step
step_name=""
printf '\n==== all passed (%s)\n' "$(date -u +%H:%M:%S)"
