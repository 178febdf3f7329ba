#!/usr/bin/env bash
# Runs a GUI test on its own Xvfb with openbox managing it, then stops both. Maximising and
# restoring need a window manager; the shared display of the other GUI tests has none, and
# one there would change how their windows are placed and activated.
set -uo pipefail

scratch=$(mktemp -d)
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=
stop() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap stop EXIT
trap 'exit 130' INT TERM

read -r display <"$scratch/display" || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$display"
# Its configuration and cache in the scratch folder, never in the real home.
HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" \
  XDG_DATA_HOME="$scratch/data" openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!

# The test waits for the window manager itself (trovel::test::WaitForWindowManager).
"$@"
status=$?
exit $status
