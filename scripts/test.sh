#!/usr/bin/env bash
# Sets up the machine, builds Kerunda and runs every test: the normal build,
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the fuzzers for a bounded time each.
#   KERUNDA_FUZZ_SECONDS  seconds per fuzzer (default 60, 0 skips fuzzing)
#   KERUNDA_SKIP_SANITIZE set to 1 to skip the sanitizer build
#   KERUNDA_RANDOM_DESIGNS random cars of the long series (default 10000, 0 skips)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
fuzz_seconds=${KERUNDA_FUZZ_SECONDS:-60}

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

random_designs=${KERUNDA_RANDOM_DESIGNS:-10000}
if [ "$random_designs" != 0 ]; then
  echo "== random designs"
  build/tests/random_designs "$random_designs" 1
fi

if [ "${KERUNDA_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== sanitizer build and test"
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKERUNDA_SANITIZE=ON -DKERUNDA_BUILD_GUI=ON -DKERUNDA_BUILD_BENCH=OFF
  cmake --build build-sanitize -j "$jobs"
  ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE package
fi

if [ "$fuzz_seconds" != 0 ]; then
  echo "== fuzzing, ${fuzz_seconds} s a target"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKERUNDA_FUZZ=ON \
    -DKERUNDA_BUILD_GUI=OFF -DKERUNDA_BUILD_TESTS=OFF -DKERUNDA_BUILD_BENCH=OFF
  cmake --build build-fuzz -j "$jobs" --target fuzz_paramfile fuzz_number fuzz_design
  for target in paramfile number design; do
    work=$(mktemp -d)
    echo "-- fuzz_$target"
    log="$work.log"
    if ! build-fuzz/tests/fuzz/fuzz_$target -max_total_time="$fuzz_seconds" -timeout=1 -rss_limit_mb=2048 \
        -print_final_stats=1 "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
      tail -n 60 "$log"
      echo "fuzz_$target found a fault"
      exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' "$log" || tail -n 5 "$log"
    rm -rf "$work" "$log"
  done
fi
echo "all tests passed"
