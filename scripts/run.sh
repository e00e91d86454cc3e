#!/usr/bin/env bash
# Builds Tavrik when needed and starts it: bash scripts/run.sh [FILE...]
# The files are opened as named, relative to the folder you start from;
# without a file the bundled sample layout opens.
# Without a display: xvfb-run -a bash scripts/run.sh FILE
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
source "$root/scripts/jobs.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" >/dev/null
fi
cmake --build "$build" -j "$jobs" --target tavrik >/dev/null
if [ $# -eq 0 ]; then
  set -- "$root/tests/data/sample.anl3"
fi
exec "$build/app/tavrik" "$@"
