#!/bin/bash
# tools/shots/shoot.sh OUTDIR [BUILD_DIR]
# Review screenshots of every screen at the device's 800x480, 1280x800 and
# 1920x1080: home, detail, cart with entries, and the device panel connected
# to the simulator (its drawer opened where the window only has the rail);
# and at 1280x800 the keyboard's focus on a card, a strip, a panel field and
# an installed container's row.
# Runs in a private network namespace (root, or sudo) with its own broker,
# so nothing leaves the machine. Compare two runs with shot-diff.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
out=${1:?usage: shoot.sh OUTDIR [BUILD_DIR]}
build=${2:-$source_dir/build/dev}
bin=$build/bin

if [ -z "${CORVANE_SHOTS_NETNS:-}" ]; then
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  build=$(cd "$build" && pwd)
  runner=()
  [ "$(id -u)" = 0 ] || runner=(sudo)
  exec "${runner[@]}" env CORVANE_SHOTS_NETNS=1 unshare -n -- bash "$0" "$out" "$build"
fi

ip link set lo up
for tool in qml-shot panel-shot corvane-device-sim assets/config.yaml; do
  [ -e "$bin/$tool" ] || { echo "missing $bin/$tool: cmake --build --preset dev --target qml-shot panel-shot corvane-device-sim corvane_assets" >&2; exit 2; }
done

work=$(mktemp -d)
# The launcher's default port: the focus scene of a row authenticates there.
port=1883
cleanup() {
  [ -n "${sim_pid:-}" ] && kill "$sim_pid" 2>/dev/null || true
  [ -n "${broker_pid:-}" ] && kill "$broker_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$port" > "$work/mosquitto.conf"
mosquitto -c "$work/mosquitto.conf" > "$work/broker.log" 2>&1 &
broker_pid=$!
for _ in $(seq 50); do
  (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break
  sleep 0.1
done
"$bin/corvane-device-sim" --host 127.0.0.1 --port "$port" --no-dns-sd > "$work/sim.log" 2>&1 &
sim_pid=$!

# One X server per shot: nothing carries over from the previous window.
shot() {
  xvfb-run -a -s "-screen 0 1920x1080x24" "$@" 2> "$work/shot.log" \
    || { cat "$work/shot.log" >&2; exit 1; }
}

for size in 800x480 1280x800 1920x1080; do
  shot "$bin/qml-shot" "$out/home-$size.png" "$size" --settle 2500
  shot "$bin/qml-shot" "$out/detail-$size.png" "$size" --settle 3000 --qml "$here/scenes/detail.qml"
  shot "$bin/qml-shot" "$out/detail-end-$size.png" "$size" --settle 3000 --qml "$here/scenes/detail-end.qml"
  shot "$bin/qml-shot" "$out/cart-$size.png" "$size" --settle 3000 --qml "$here/scenes/cart.qml"
  shot "$bin/qml-shot" "$out/cart-box-$size.png" "$size" --settle 3000 --qml "$here/scenes/cart-box.qml"
  shot "$bin/panel-shot" "$out/panel-$size.png" "$size" --connect 127.0.0.1 --port "$port" --settle 5000
done
shot "$bin/panel-shot" "$out/panel-drawer-800x480.png" 800x480 --connect 127.0.0.1 --port "$port" --drawer --settle 5000
for target in card strip field row; do
  shot "$bin/qml-shot" "$out/focus-$target-1280x800.png" 1280x800 --settle 5000 --qml "$here/scenes/focus-$target.qml"
done
ls "$out"
