#!/usr/bin/env bash
# Runs the sanitizer suite after the plain one when the time left allows it.
#   scripts/sanitize-if-time.sh <start time, seconds since the epoch> <command...>
# SANITIZE=1 always runs it, SANITIZE=0 never does. Otherwise it runs when the time spent so far
# (set-up, plain build and suite) times three, added to that time, fits in TEST_TIME_BUDGET
# seconds (default 4500: CI stops a run at 5400). Here the unoptimised instrumented build takes
# about as long as the plain one and its suite well under a minute; three leaves a wide margin.
set -euo pipefail
start=$1
shift
budget=${TEST_TIME_BUDGET:-4500}
spent=$(( $(date +%s) - start ))
case "${SANITIZE:-auto}" in
  0) echo "Sanitizer suite skipped (SANITIZE=0)."; exit 0 ;;
  1) exec "$@" ;;
esac
if [ $(( spent * 4 )) -gt "$budget" ]; then
  echo "Sanitizer suite skipped: ${spent}s spent so far, about $(( spent * 3 ))s more would pass" \
    "the ${budget}s budget (TEST_TIME_BUDGET). Run it alone with: make test-sanitize"
  exit 0
fi
echo "Sanitizer suite: ${spent}s spent so far of a ${budget}s budget."
exec "$@"
