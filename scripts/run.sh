#!/usr/bin/env bash
# Starts the built window as the recorder would: argument 1 given, English texts.
set -euo pipefail
exe=$1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found. Run it under a virtual X server, for example:" >&2
  echo "  xvfb-run -a -s '-screen 0 1600x1200x24' make run" >&2
  exit 1
fi
mkdir -p "$WINDIR"
echo "Settings file: $WINDIR/zkAutoSettings.dat"
exec "$exe" 1 'Lang\AutoSettings_English.dat'
