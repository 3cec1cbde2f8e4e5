#!/usr/bin/env bash
# Installs what is missing, builds and starts the launcher. Unless something
# already listens on 127.0.0.1:1883, it also starts a mosquitto broker there
# and the device simulator on it, so every device feature can be tried
# without hardware; both stop when the launcher ends.
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler cache hits for any clone of the tree (paths taken relative to it).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
bash scripts/setup.sh
# Only the two programs started here; scripts/test.sh builds everything else.
cmake --preset dev >/dev/null
cmake --build --preset dev --target corvane-launcher corvane-device-sim

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

if (exec 3<>/dev/tcp/127.0.0.1/1883) 2>/dev/null; then
  echo "Port 127.0.0.1:1883 is taken: using whatever listens there, no simulator started."
else
  mosquitto_bin="$(command -v mosquitto || echo /usr/sbin/mosquitto)"
  conf="$(mktemp --suffix=.conf)"
  printf 'listener 1883 127.0.0.1\nallow_anonymous true\n' > "$conf"
  "$mosquitto_bin" -c "$conf" >/dev/null 2>&1 &
  pids+=($!)
  build/dev/bin/corvane-device-sim --host 127.0.0.1 --port 1883 2>/dev/null &
  pids+=($!)
  echo "Device simulator running on the broker 127.0.0.1:1883."
  echo "In the device panel press refresh, pick \"Corvane Simulator\", then \"Authenticate\"."
fi

build/dev/bin/corvane-launcher "$@"
