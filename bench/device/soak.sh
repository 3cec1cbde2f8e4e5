#!/usr/bin/env bash
# 1,000 device messages per second for 60 s into a launcher store through a
# real mosquitto, inside a private network namespace. Prints a CSV line per second.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build --preset dev --target device_soak >/dev/null
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
exec $SUDO unshare -n -- bash -c 'ip link set lo up; build/dev/bin/device_soak "$@"' bash "$@"
