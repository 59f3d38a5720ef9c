# Sourced by the scripts that run the window in a private X server.

# new_run_folder: sets work to a new temporary folder for one run, with windows/, tmp/,
# home/Music/ and runtime/ (mode 700) in it; the folder and the X server started below go when
# the script ends.
new_run_folder() {
  work=$(mktemp -d)
  xvfb_pid=""
  trap 'end_run_folder' EXIT
  mkdir -p "$work/windows" "$work/tmp" "$work/home/Music"
  mkdir -m 700 "$work/runtime"
}
end_run_folder() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}

# start_xvfb <folder>: starts Xvfb on a display the server picks itself, sets xvfb_pid (for the
# caller's clean-up) and exports DISPLAY; fails with the server's log when it is not up in 10 s.
start_xvfb() {
  local dir=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  if [ ! -s "$dir/display" ]; then
    echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$dir/display")"
}
