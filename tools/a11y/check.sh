#!/usr/bin/env bash
# Starts the launcher in Xvfb with accessibility on, and prints its tree.
# Needs python3-pyatspi, at-spi2-core and dbus-x11 (developer tools, not in setup.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  sleep 1
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb build/dev/bin/corvane-launcher >/dev/null 2>&1 &
  pid=$!
  sleep 6
  /usr/bin/python3 tools/a11y/dump_tree.py
  kill $pid'
