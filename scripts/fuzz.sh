#!/usr/bin/env bash
# Runs each fuzz target for a given time, one after the other: corpus growth is kept in the
# build folder, the repository's seeds are read only. A crash stops the run with its input
# saved under <build>/fuzz-artifacts/<target>/.
#   scripts/fuzz.sh <build folder> <seconds per target> [target ...]
# FUZZ_KEEP_GOING=1 runs the whole time in libFuzzer's fork mode, keeping every crash found.
set -euo pipefail
build=$1
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_profile fuzz_plans fuzz_lang)
src=$(cd "$(dirname "$0")/.." && pwd)

declare -A seeds=([fuzz_profile]=profile [fuzz_plans]=plans [fuzz_lang]=lang)
# The largest seed is a 20-plan file of about 7 KiB.
declare -A max_len=([fuzz_profile]=8192 [fuzz_plans]=16384 [fuzz_lang]=8192)

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
# The language target writes its input to a file for every run: keep that in memory.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

extra=()
[ "${FUZZ_KEEP_GOING:-0}" = 1 ] && extra=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)

status=0
for t in "${targets[@]}"; do
  exe="$build/bin/$t"
  [ -x "$exe" ] || { echo "missing $exe" >&2; exit 1; }
  corpus="$build/fuzz-corpus/$t"
  artifacts="$build/fuzz-artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  echo "== $t for ${seconds}s"
  dirs=("$corpus" "$src/fuzz/corpus/${seeds[$t]}")
  # Inputs that once failed, kept as regression cases, seed the run too.
  [ -d "$src/tests/fuzz-inputs/${seeds[$t]}" ] && dirs+=("$src/tests/fuzz-inputs/${seeds[$t]}")
  if ! "$exe" "${dirs[@]}" -dict="$src/fuzz/ini.dict" \
      -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "${extra[@]}" >"$build/fuzz-$t.log" 2>&1; then
    echo "$t found a fault; input kept in $artifacts/ (log: $build/fuzz-$t.log)" >&2
    tail -n 40 "$build/fuzz-$t.log" >&2
    status=1
  else
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^Done' "$build/fuzz-$t.log" || true
  fi
  if [ -n "$(ls -A "$artifacts")" ]; then
    echo "$t: inputs that failed are in $artifacts/: $(ls "$artifacts" | tr '\n' ' ')" >&2
    status=1
  fi
done
exit $status
