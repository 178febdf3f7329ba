#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; GUI tests run on a private Xvfb.
# Then every test runs once more, built with AddressSanitizer and UndefinedBehaviorSanitizer in
# a second build folder beside the first ($TROVEL_BUILD_DIR-asan).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/build.sh"
build=${TROVEL_BUILD_DIR:-$top/build}
asan="$build-asan"
cmake -S "$top" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROVEL_SANITIZE=ON \
  -DTROVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$asan" -j"$(nproc)" --target unit_tests gui_tests trovel

# One X server for the whole run; -displayfd picks a free display number.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; rm -f "$fifo"' EXIT
read -r display <"$fifo"
export DISPLAY=":$display"

# Both runs, whatever the first gives; the command fails when either does.
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@" || status=$?
echo "== the same under AddressSanitizer and UndefinedBehaviorSanitizer"
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$asan" --output-on-failure -j"$(nproc)" "$@" || status=$?
exit $status
