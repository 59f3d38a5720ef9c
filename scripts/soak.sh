#!/usr/bin/env bash
# Soak run of the window in a private X server: 200 rounds (SOAK_ROUNDS) on a settings file
# of 20 plans; see tests/soak/soak_window.cpp for what one round does and checks.
#   scripts/soak.sh <build folder>
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
build=$1
exe="$build/bin/soak_window"
stub="$build/stub/libServiceCtrl.so"
rounds=${SOAK_ROUNDS:-200}
[ -x "$exe" ] && [ -f "$stub" ] || { echo "missing $exe or $stub: build first" >&2; exit 1; }

new_run_folder
start_xvfb "$work" || exit 1

start=$(date +%s)
status=0
WINDIR="$work/windows" TMPDIR="$work/tmp" HOME="$work/home" \
  XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
  QT_FONT_DPI=96 SOAK_ROUNDS="$rounds" SERVICECTRL_LOG="$work/calls.log" \
  LD_LIBRARY_PATH="$(dirname "$stub")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
  ${SOAK_WRAPPER:-} "$exe" 1 'Lang\AutoSettings_English.dat' 2>"$work/stderr.log" || status=$?
echo "soak took $(( $(date +%s) - start ))s"
if [ $status -ne 0 ]; then
  tail -n 60 "$work/stderr.log" >&2
fi
# Apply and OK each hand the plans to the service once per round.
sent=$(grep -c '^SendDataToSer' "$work/calls.log" 2>/dev/null || true)
if [ $status -eq 0 ] && [ "$sent" != $((2 * rounds)) ]; then
  echo "the service was signalled ${sent:-0} times, not $((2 * rounds))" >&2
  status=1
fi
# Every window removes its temporary folder when it goes.
if [ -n "$(ls -A "$work/tmp")" ]; then
  echo "temporary folders were left: $(ls -A "$work/tmp")" >&2
  status=1
fi
[ $status -eq 0 ] && echo "soak: passed" || echo "soak: FAILED" >&2
exit $status
