# Sourced by scripts/test.sh, fuzz/run.sh and bench/run.sh: sets `jobs`, the
# number of parallel build and test jobs. TAVRIK_JOBS chooses it; without it,
# the processors this process may use, but at most 8: a large machine shared
# with other work is not flooded, and the sanitizer build's compilers stay
# within the memory of an ordinary CI runner.
if [ -n "${TAVRIK_JOBS:-}" ]; then
  if ! [[ "$TAVRIK_JOBS" =~ ^[1-9][0-9]*$ ]]; then
    echo "TAVRIK_JOBS must be a positive whole number, not '$TAVRIK_JOBS'" >&2
    exit 2
  fi
  jobs=$TAVRIK_JOBS
else
  jobs=$(nproc 2>/dev/null || echo 2)
  if [ "$jobs" -gt 8 ]; then jobs=8; fi
fi
