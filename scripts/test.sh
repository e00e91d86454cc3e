#!/usr/bin/env bash
# Builds Tavrik and runs all tests. With --sanitize, in a separate build folder
# with AddressSanitizer and UndefinedBehaviorSanitizer. TAVRIK_JOBS sets the
# number of parallel build and test jobs (scripts/jobs.sh).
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
