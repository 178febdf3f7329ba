#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; GUI tests run on a private Xvfb.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/build.sh"
build=${TROVEL_BUILD_DIR:-$top/build}

# One X server for the whole run; -displayfd picks a free display number.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; rm -f "$fifo"' EXIT
read -r display <"$fifo"
export DISPLAY=":$display"

ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
