#!/usr/bin/env bash
# End to end: the built program in a private X server with the service stand-in beside a
# copy of it; OK is clicked with xdotool where the button is, then the settings file and the
# recorded service calls are checked.
set -euo pipefail
source "$(dirname "$0")/../scripts/xvfb.sh"
exe=$1
stub=$2

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/program" "$work/windows" "$work/tmp"
mkdir -m 700 "$work/runtime"
cp "$exe" "$work/program/"
cp -r "$(dirname "$exe")/Lang" "$(dirname "$exe")/Images" "$work/program/"
cp "$stub" "$work/program/libServiceCtrl.so"

start_xvfb "$work" || fail "no X server"

WINDIR="$work/windows" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 \
  SERVICECTRL_LOG="$work/calls.log" "$work/program/AutoSettings" 1 >"$work/app.log" 2>&1 &
app_pid=$!

wid=$(timeout 30 xdotool search --sync --onlyvisible --name "Auto Record Settings" | head -n1) ||
  fail "no window appeared: $(cat "$work/app.log")"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 876 ] && [ "$HEIGHT" = 634 ] || fail "window is ${WIDTH}x${HEIGHT}, not 876x634"

# The middle of btnOK: 608,594 with size 117 x 26 in design pixels.
xdotool mousemove --sync $((X + 608 + 58)) $((Y + 594 + 13)) click 1

for _ in $(seq 150); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$app_pid" 2>/dev/null && fail "the window did not close after OK"
wait "$app_pid" || fail "the program ended with an error: $(cat "$work/app.log")"
app_pid=""

settings="$work/windows/zkAutoSettings.dat"
[ -f "$settings" ] || fail "no settings file written"
grep -q $'^\[Plan00\]\r$' "$settings" || fail "no Plan00 section"
grep -q $'^Name=Plan 1\r$' "$settings" || fail "the new plan's name is missing"
grep -q $'^TotalCount=1\r$' "$settings" || fail "TotalCount is not 1"
expected=$'IsInstalled\nRunService\nSendDataToSer xxxxx'
[ "$(cat "$work/calls.log" 2>/dev/null)" = "$expected" ] ||
  fail "service calls were: $(cat "$work/calls.log" 2>/dev/null)"
[ -z "$(ls -A "$work/tmp")" ] || fail "the run's temporary folder was left: $(ls -A "$work/tmp")"
echo "end to end: OK wrote the file and signalled the service"
