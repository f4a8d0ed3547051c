#!/usr/bin/env bash
# Builds the fuzz configuration (Clang, libFuzzer, address+undefined, optimised) and runs every
# fuzz target for SECONDS (default 30), several at once, each from a copy of its seed corpus so that
# the repository's corpus stays as committed. Usage: tools/fuzz.sh [SECONDS] [TARGET...]
# A finding fails the run; its input is left in build-fuzz/findings/<target>/ to be mended and
# then added to tests/fuzz/corpus/<target>/. FUZZ_JOBS sets how many run at once (default nproc).
# FUZZ_BUILD names another build folder of the repository configured with -DTARNWICK_FUZZ=ON to
# take the targets from (and to leave findings in), such as CI's address-sanitizer build, which
# has them beside its tests, unoptimised.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-30}
shift || true
jobs=${FUZZ_JOBS:-$(nproc)}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

build=${FUZZ_BUILD:-build-fuzz}
build=${build%/}
if [ "$build" = build-fuzz ]; then
  debug_info=${TARNWICK_DEBUG_INFO:--g}
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DTARNWICK_FUZZ=ON -DTARNWICK_WERROR=ON -DTARNWICK_BUILD_BENCH=OFF -DTARNWICK_PCH="${TARNWICK_PCH:-OFF}" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 $debug_info -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $debug_info -DNDEBUG"
elif ! grep -q '^TARNWICK_FUZZ:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "$build is not configured with -DTARNWICK_FUZZ=ON" >&2
  exit 2
fi
cmake --build "$build" -j"$(nproc)" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for folder in tests/fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
fi

work=$root/$build/run
rm -rf "$work"
mkdir -p "$work" "$root/$build/findings"
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0  # as in tools/test.sh
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  local target=$1
  local corpus=$work/$target findings=$root/$build/findings/$target
  mkdir -p "$corpus" "$findings"
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  if "$root/$build/bin/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 >"$work/$target.log" 2>&1; then
    local runs rate
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$work/$target.log")
    rate=$(awk '/stat::average_exec_per_sec/ {print $2}' "$work/$target.log")
    printf '%-16s %10s runs, %6s per second, %5s inputs in corpus\n' "$target" "$runs" "$rate" \
      "$(find "$corpus" -type f | wc -l)"
  else
    printf '%-16s FINDING, see %s and %s\n' "$target" "$work/$target.log" "$findings"
    tail -n 40 "$work/$target.log"
    return 1
  fi
}

failed=0
running=0
for target in "${targets[@]}"; do
  if [ ! -x "$root/$build/bin/fuzz_$target" ]; then
    echo "no fuzz target $target"
    failed=1
    continue
  fi
  run_one "$target" &
  running=$((running + 1))
  # At most $jobs at once: wait for one to end before starting another.
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
