#!/usr/bin/env bash
# Installs what is missing, builds, writes the bundled demo devices and starts the application on them.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/build.sh"
build=${TROVEL_BUILD_DIR:-$top/build}
demo="$build/demo-devices"
rm -rf "$demo"
"$build/bin/make-sim-device" --demo "$demo"
export HV_DEVICE_SIM_ROOT="$demo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run it as  xvfb-run -a $0" >&2
  exit 1
fi
exec "$build/bin/trovel" "$@"
