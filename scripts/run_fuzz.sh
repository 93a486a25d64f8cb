#!/bin/sh
# Builds the libFuzzer targets of fuzz/ in their own tree with clang and runs
# each for SECONDS seconds from its seeds in fuzz/corpus/<target>/. New inputs
# go to BUILD/corpus/<target>/, crash reproducers to BUILD/artifacts/. Prints
# the runs per target; fails on the first crash or sanitizer report.
#   scripts/run_fuzz.sh [BUILD [SECONDS]]
set -eu
build=${1:-build-fuzz}
seconds=${2:-60}
jobs=$(nproc)
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDD_FUZZ=ON \
  -DDD_TESTS=OFF >/dev/null
targets=$(for f in fuzz/*_fuzz.cpp; do basename "$f" .cpp; done)
# shellcheck disable=SC2086
cmake --build "$build" -j"$jobs" --target $targets
mkdir -p "$build/artifacts"
for target in $targets; do
  mkdir -p "$build/corpus/$target"
  # Seeds are optional: a target without a seed folder starts from nothing.
  seeds=""
  if [ -d "fuzz/corpus/$target" ]; then seeds="fuzz/corpus/$target"; fi
  log="$build/$target.log"
  # shellcheck disable=SC2086
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/artifacts/$target-" \
      "$build/corpus/$target" $seeds >"$log" 2>&1; then
    tail -40 "$log" >&2
    if ls "$build/artifacts/$target-"* >/dev/null 2>&1; then
      echo "fuzz: $target found a crash; reproducer in $build/artifacts/" >&2
    else
      echo "fuzz: $target failed without a reproducer; see $log" >&2
    fi
    exit 1
  fi
  runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1)
  echo "fuzz: $target: ${runs:-?} runs in $seconds s, no crash"
done
