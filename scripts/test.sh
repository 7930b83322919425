#!/usr/bin/env bash
# Sets up the machine, builds Kerunda and runs every test:
#   1. the gcc build (warnings are errors) and its whole suite, a study as a
#      job array on a one-node Slurm cluster, then the long series of random
#      designs on all cores;
#   2. the clang build with AddressSanitizer, UndefinedBehaviorSanitizer and
#      the fuzzing instrumentation: the whole suite again, and the libFuzzer
#      targets, all of them at once, for a bounded time each;
#   3. the ThreadSanitizer build of the tests that run many designs at once.
# The stages overlap where one waits on little: the fuzzers' libraries build
# beside the gcc tree and the fuzzers run in the background from then on;
# the clang tree and the ThreadSanitizer tests build while the gcc suite, the
# cluster and the random designs run; the clang suite runs on its own.
# The builds in the background run at a lower priority: they take the cores
# a suite leaves idle, and a suite's time limits stay what they are on a
# quiet machine. One big build at a time keeps the compilers' memory bounded.
# The trees carry no more debug information than their reports use: the gcc
# tree none (gcc's code is the same with or without it), the sanitizer trees
# line tables (clang's -gline-tables-only, gcc's -g1), so that a report still
# names file and line.
#   KERUNDA_FUZZ_SECONDS   seconds per fuzzer (default 60, 0 skips fuzzing)
#   KERUNDA_SKIP_SANITIZE  set to 1 to skip the sanitizer and fuzzing build
#   KERUNDA_SKIP_TSAN      set to 1 to skip the ThreadSanitizer build
#   KERUNDA_RANDOM_DESIGNS random cars of the long series (default 10000, 0 skips)
#   KERUNDA_SKIP_CLUSTER   set to 1 to skip the study on a one-node Slurm cluster
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
fuzz_seconds=${KERUNDA_FUZZ_SECONDS:-60}
fuzz_targets=(paramfile number design fast)
sanitize=1
[ "${KERUNDA_SKIP_SANITIZE:-0}" != 1 ] || sanitize=0
tsan=1
[ "${KERUNDA_SKIP_TSAN:-0}" != 1 ] || tsan=0
started=$SECONDS
logs=$(mktemp -d)

stage() { echo "== $* ($((SECONDS - started)) s)"; }

# A failure ends the steps still running in the background, each by its pid.
stop_tree() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do stop_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
cleanup() {
  local pid
  for pid in $(jobs -p); do stop_tree "$pid"; done
  rm -rf "$logs"
}
trap cleanup EXIT

# A background step: its output is shown when it is waited for, so that it
# does not run through the foreground's.
background() {
  local name=$1
  shift
  ("$@") >"$logs/$name.log" 2>&1 &
  eval "pid_$name=$!"
}
finish() {
  local name=$1 pid_var="pid_$1"
  if ! wait "${!pid_var}"; then
    cat "$logs/$name.log"
    echo "$name failed"
    exit 1
  fi
  stage "$name done"
}

stage "configure"
background configure_gcc cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKERUNDA_WERROR=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
if [ "$sanitize" = 1 ]; then
  background configure_clang env CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKERUNDA_SANITIZE=ON -DKERUNDA_FUZZ=ON -DKERUNDA_WERROR=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"
fi
if [ "$tsan" = 1 ]; then
  background configure_tsan cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKERUNDA_TSAN=ON -DKERUNDA_WERROR=ON \
    -DKERUNDA_BUILD_GUI=OFF -DKERUNDA_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
fi
finish configure_gcc
[ "$sanitize" = 0 ] || finish configure_clang
[ "$tsan" = 0 ] || finish configure_tsan

# The fuzzers need only the lower libraries: they build on a few cores beside
# the gcc tree.
fuzzing=0
if [ "$sanitize" = 1 ] && [ "$fuzz_seconds" != 0 ]; then
  fuzzing=1
  background fuzz_build nice -n 10 cmake --build build-clang -j 4 --target "${fuzz_targets[@]/#/fuzz_}"
fi

stage "gcc build"
cmake --build build -j "$jobs"

fuzz_pids=()
fuzz_logs=()
if [ "$fuzzing" = 1 ]; then
  finish fuzz_build
  stage "fuzzing, ${fuzz_seconds} s a target, all at once"
  # A unit that takes seconds is a hang; the 1 s of a quiet machine is too
  # tight while the sanitizer suite builds and runs beside four fuzzers.
  for target in "${fuzz_targets[@]}"; do
    work=$(mktemp -d)
    log="$work.log"
    build-clang/tests/fuzz/fuzz_$target -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1 &
    fuzz_pids+=($!)
    fuzz_logs+=("$target:$log:$work")
  done
fi

if [ "$sanitize" = 1 ]; then
  stage "clang build with sanitizers and fuzzing, in the background"
  background clang_build nice -n 10 cmake --build build-clang -j "$jobs"
fi
# The ThreadSanitizer tests are two programs on the lower libraries: a few
# cores build them beside the clang tree, and the sanitizer suite runs alone.
if [ "$tsan" = 1 ]; then
  stage "ThreadSanitizer build, in the background"
  background tsan_build nice -n 10 cmake --build build-tsan -j 4 --target calc_threads_tests study_tests
fi

stage "gcc suite"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${KERUNDA_SKIP_CLUSTER:-0}" != 1 ]; then
  stage "study on a one-node Slurm cluster"
  bash scripts/cluster-test.sh build/cli/kerunda-calc
fi

random_designs=${KERUNDA_RANDOM_DESIGNS:-10000}
if [ "$random_designs" != 0 ]; then
  stage "random designs"
  build/tests/random_designs "$random_designs" 1
fi

if [ "$sanitize" = 1 ]; then
  finish clang_build
  stage "clang suite under the sanitizers"
  ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
    ctest --test-dir build-clang --output-on-failure -j "$jobs" -LE package
fi

if [ "$tsan" = 1 ]; then
  finish tsan_build
  stage "ThreadSanitizer suite"
  TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads
fi

failed=0
for i in "${!fuzz_pids[@]}"; do
  IFS=: read -r target log work <<<"${fuzz_logs[$i]}"
  if ! wait "${fuzz_pids[$i]}"; then
    tail -n 60 "$log"
    echo "fuzz_$target found a fault"
    failed=1
  else
    echo "-- fuzz_$target"
    grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' "$log" || tail -n 5 "$log"
  fi
  rm -rf "$work" "$log"
done
[ "$failed" = 0 ] || exit 1
stage "all tests passed"
