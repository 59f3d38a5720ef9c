#!/usr/bin/env bash
# Start-up figures in a private X server: process start to the window mapped, and peak resident
# memory, for the settings window with 20 plans beside an empty QWidget and a window of 150
# plain widgets. Runs interleaved, medians of BENCH_RUNS (default 11).
#   bench/startup.sh <build folder>
set -euo pipefail
source "$(dirname "$0")/../scripts/xvfb.sh"
build=$1
bin="$build/bin"
runs=${BENCH_RUNS:-11}
for f in AutoSettings bench_plain_window bench_launch_timed; do
  [ -x "$bin/$f" ] || { echo "missing $bin/$f: build first" >&2; exit 1; }
done

new_run_folder

# 20 plans as OK writes them.
{
  printf '[Main]\r\nEnableAuto=1\r\nTotalCount=20\r\n'
  for i in $(seq 0 19); do
    printf '[Plan%02d]\r\nName=Plan %d\r\nIsAuto=1\r\nDisplayType=1\r\nOutputDir=%s\r\n' \
      "$i" $((i + 1)) "$work/home/Music/"
    printf 'FileName=Record %d %%Y-%%M-%%D\r\nStartType=1\r\nSpyApp=\r\nOpenApp=\r\nOpenUrl=\r\n' $((i + 1))
    printf 'StartTimeType=1\r\nStartDate=\r\nStartTime=%d\r\nWeekDay=0\r\nEndType=2\r\nEndDate=\r\n' \
      $((28800 + 60 * i))
    printf 'EndTime=-1\r\nLength=600\r\nSize=0\r\nSpyEndApp=\r\nExitApp=1\r\nExitSystem=0\r\n'
  done
} >"$work/windows/zkAutoSettings.dat"

start_xvfb "$work" || exit 1
export WINDIR="$work/windows" TMPDIR="$work/tmp" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb QT_FONT_DPI=96

measure() { # name, then the command
  local name=$1
  shift
  "$bin/bench_launch_timed" 500 "$@" 2>>"$work/stderr.log" >>"$work/$name.txt" ||
    { echo "$name: no window: $(tail -n 5 "$work/stderr.log")" >&2; exit 1; }
}
# One run of each first, so every program starts with warm file caches.
for round in $(seq 0 "$runs"); do
  [ "$round" = 0 ] && out=warmup || out=""
  measure "bare$out" "$bin/bench_plain_window" 0
  measure "plain150$out" "$bin/bench_plain_window" 150
  measure "settings$out" "$bin/AutoSettings" 1 'Lang\AutoSettings_English.dat'
done

median() { # field, file
  sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'
}
printf '%-34s %12s %16s\n' "window (median of $runs runs)" "to map (ms)" "peak RSS (KiB)"
for p in bare plain150 settings; do
  case $p in
    bare) label="empty QWidget" ;;
    plain150) label="150 plain widgets" ;;
    settings) label="settings window, 20 plans" ;;
  esac
  printf '%-34s %12s %16s\n' "$label" "$(median map_ms "$work/$p.txt")" "$(median maxrss_kib "$work/$p.txt")"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
for f in map_ms maxrss_kib; do
  s=$(median $f "$work/settings.txt")
  echo "$f: settings / 150 widgets = $(ratio "$s" "$(median $f "$work/plain150.txt")") (aim <= 1.3)," \
    "settings / empty QWidget = $(ratio "$s" "$(median $f "$work/bare.txt")")"
done
