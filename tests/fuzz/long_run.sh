#!/usr/bin/env bash
# A long fuzzing run of one target outside the test suite: the first runs under the sanitizers
# (preset fuzz), the rest at -O2 without them (preset fuzz-fast), both growing one corpus kept in
# build/fuzz-corpus/<target>. Allocation stacks are cut to two frames, which makes the sanitized runs
# of the allocating targets several times faster; run a finding again with the suite's settings for
# full stacks.
#   tests/fuzz/long_run.sh <target> [total runs, 10000000] [sanitized runs, 1000000]
set -euo pipefail
cd "$(dirname "$0")/../.."
target=$1 total=${2:-10000000} sanitized=${3:-1000000}
corpus=build/fuzz-corpus/$target
mkdir -p "$corpus" build/fuzz-artifacts
for preset in fuzz fuzz-fast; do
  [ -x "build/$preset/tests/fuzz/$target" ] || { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset"; }
done
run() { # build, runs
  "build/$1/tests/fuzz/$target" -runs="$2" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz-artifacts/$target-" "$corpus" "tests/fuzz/corpus/$target"
}
ASAN_OPTIONS=detect_leaks=1:malloc_context_size=2 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run fuzz "$sanitized"
run fuzz-fast "$((total - sanitized))"
