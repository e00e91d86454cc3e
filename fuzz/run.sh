#!/usr/bin/env bash
# Builds the fuzzer of the loader (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it.
#   fuzz/run.sh [SECONDS]      random run, default 60 s; 0 runs until stopped
#   fuzz/run.sh --ci [RUNS]    CI's run: a fixed seed and a fixed number of
#                              runs (default 20000) over the kept inputs only,
#                              so that the same change always gives the same
#                              result; new inputs are not kept
# Findings land in build-fuzz/findings/; the working corpus of random runs
# grows in build-fuzz/corpus/ (seeded from fuzz/corpus/, fuzz/regress/ and
# tests/data/).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=random
if [ "${1:-}" = "--ci" ]; then
  mode=ci
  shift
fi
build=build-fuzz
jobs=$(nproc 2>/dev/null || echo 2)
CXX=clang++ cmake -S . -B "$build" -DTAVRIK_FUZZ=ON -DTAVRIK_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  >/dev/null
cmake --build "$build" -j "$jobs" --target tavrik-fuzz-load
mkdir -p "$build/corpus" "$build/findings"
seeds=(fuzz/corpus)
for d in fuzz/regress tests/data tests/data/regress; do
  if [ -d "$d" ]; then seeds+=("$d"); fi
done
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
options=(-timeout=10 -rss_limit_mb=2048 -max_len=65536 -dict=fuzz/layout.dict -artifact_prefix="$build/findings/"
  -print_final_stats=1)
if [ "$mode" = ci ]; then
  runs=${1:-20000}
  # what the run finds goes to a folder of its own, thrown away afterwards
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  "$build/bench/fuzz/tavrik-fuzz-load" -seed=20261214 -runs="$runs" "${options[@]}" "$scratch" "${seeds[@]}"
else
  seconds=${1:-60}
  "$build/bench/fuzz/tavrik-fuzz-load" -max_total_time="$seconds" "${options[@]}" "$build/corpus" "${seeds[@]}"
fi
