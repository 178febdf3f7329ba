#!/usr/bin/env bash
# Runs a GUI test on $DISPLAY, or on a private Xvfb when there is none. A test that needs a
# window manager (TROVEL_WINDOW_MANAGER=1) always gets a display of its own with openbox.
if [ "${TROVEL_WINDOW_MANAGER:-}" = 1 ]; then
  exec "$(dirname "${BASH_SOURCE[0]}")/with-window-manager.sh" "$@"
fi
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$@"
