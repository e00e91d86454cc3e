#!/usr/bin/env bash
# Builds the fuzzer of the loader (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it.
#   fuzz/run.sh [SECONDS]      random run, default 60 s; 0 runs until stopped
#   fuzz/run.sh --ci [RUNS]    CI's run: first every kept input once, whole
#                              (whatever its length), then RUNS new inputs
#                              (default 20000) grown from the kept ones with a
#                              fixed seed, so that the same change always
#                              gives the same result; new inputs are not kept
# TAVRIK_JOBS sets the number of parallel build jobs (scripts/jobs.sh).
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
source scripts/jobs.sh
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
  if ! [[ "$runs" =~ ^[0-9]+$ ]]; then
    echo "fuzz/run.sh --ci: RUNS must be a whole number, not '$runs'" >&2
    exit 2
  fi
  # 1. every kept input once, as it is: named one by one, libFuzzer runs the
  #    whole file (in a corpus it would cut it to -max_len) and stops
  mapfile -t kept < <(find "${seeds[@]}" -type f | sort -u)
  echo "fuzz/run.sh --ci: replaying ${#kept[@]} kept inputs"
  "$build/fuzz/tavrik-fuzz-load" "${options[@]}" "${kept[@]}"
  # 2. new inputs from a fixed seed; libFuzzer counts the kept inputs it
  #    reads first among its runs, so they are added to the number asked for
  echo "fuzz/run.sh --ci: $runs new inputs with the fixed seed"
  # what the run finds goes to a folder of its own, thrown away afterwards
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  "$build/fuzz/tavrik-fuzz-load" -seed=20261214 -runs="$((${#kept[@]} + runs))" "${options[@]}" "$scratch" \
    "${seeds[@]}"
else
  seconds=${1:-60}
  "$build/fuzz/tavrik-fuzz-load" -max_total_time="$seconds" "${options[@]}" "$build/corpus" "${seeds[@]}"
fi
