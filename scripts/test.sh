#!/usr/bin/env bash
# Builds Tavrik and runs all tests: through ctest under the C and the German
# locale, then each test program as a whole in a random order. With
# --sanitize, in a separate build folder with AddressSanitizer and
# UndefinedBehaviorSanitizer. TAVRIK_JOBS sets the number of parallel build
# and test jobs (scripts/jobs.sh); TAVRIK_SHUFFLE_SEED repeats an order.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  flags=(-DTAVRIK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
source scripts/jobs.sh
cmake -S . -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# what Qt and fontconfig keep of their own is no leak of ours
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$build" && ctest --output-on-failure -j "$jobs")
# the same tests under a German locale, where the decimal separator is a comma
(cd "$build" && LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 ctest --output-on-failure -j "$jobs")
# Every test program once more as a whole, its tests in a random order: ctest
# runs each test in a process of its own and cannot see a test that passes
# only after, or only before, another one. One seed for all programs, printed
# (and printed by each program); TAVRIK_SHUFFLE_SEED=N repeats that order. A
# program that does not end within ten minutes counts as failed.
seed=${TAVRIK_SHUFFLE_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
if ! [[ "$seed" =~ ^[1-9][0-9]*$ ]] || [ "$seed" -gt 99999 ]; then
  echo "TAVRIK_SHUFFLE_SEED must be a whole number from 1 to 99999, not '$seed'" >&2
  exit 2
fi
echo "Each test program in a random order, seed $seed (TAVRIK_SHUFFLE_SEED=$seed repeats it)"
# The programs as ctest knows them: one line per program with its working
# folder and the environment its tests get, fields split by tabs.
programs=$(cd "$build" && ctest --show-only=json-v1 | awk '
  function text(line) { match(line, /"([^"\\]|\\.)*"/); return substr(line, RSTART + 1, RLENGTH - 2) }
  function flush() {
    if (folder == "") { folder = program; sub(/\/[^\/]*$/, "", folder) }
    if (program != "" && !(program in seen)) { seen[program] = 1; print program "\t" folder env }
    program = ""; folder = ""; env = ""
  }
  /^    \{/ { flush() }
  /"command" :/ { state = "command"; next }
  state == "command" && /"/ { program = text($0); state = ""; next }
  /"name" : "ENVIRONMENT"/ { state = "env"; next }
  /"name" : "WORKING_DIRECTORY"/ { state = "folder"; next }
  state == "folder" && /"value" :/ { sub(/^[^:]*: */, ""); folder = text($0); state = ""; next }
  state == "env" && /\]/ { state = ""; next }
  state == "env" && /"/ && !/"value" :/ { env = env "\t" text($0); next }
  END { flush() }')
if [ -z "$programs" ]; then
  echo "ctest names no test program" >&2
  exit 1
fi
mkdir -p "$build/shuffled"
failed=()
while IFS=$'\t' read -r -a fields; do
  program=${fields[0]}
  folder=${fields[1]}
  name=$(basename "$program")
  # only the GoogleTest programs; ctest also runs checks that are no such program
  case "$name" in
    tavrik_*_tests) ;;
    *) continue ;;
  esac
  log="$build/shuffled/$name.log"
  status=0
  (cd "$folder" && env "${fields[@]:2}" timeout 600 "$program" --gtest_also_run_disabled_tests \
      --gtest_shuffle --gtest_random_seed="$seed") </dev/null >"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    echo "  $name: passed"
  elif [ "$status" -eq 124 ]; then
    echo "  $name: did not end within ten minutes, in $(grep '^\[ RUN' "$log" | tail -n 1 | sed 's/^\[ RUN *\] //')"
    echo "  its output: $log"
    failed+=("$name")
  else
    echo "  $name: FAILED (exit status $status)"
    grep -E '^\[  FAILED  \] .* \([0-9]+ ms\)$' "$log" || tail -n 20 "$log"
    echo "  its output: $log"
    failed+=("$name")
  fi
done <<<"$programs"
if [ "${#failed[@]}" -ne 0 ]; then
  echo "In a random order (seed $seed) failed: ${failed[*]}" >&2
  exit 1
fi
