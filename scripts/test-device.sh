#!/usr/bin/env bash
# The launcher for the device: cross-builds it for arm64 and/or armhf
# (`device-<arch>` presets), makes and checks the Debian packages, runs the core
# tests of the cross build under qemu, and runs the launcher itself under qemu
# as on a device (local mode, full screen 800x480) against mosquitto and the
# amd64 device simulator on loopback, inside a private network namespace.
# Usage: scripts/test-device.sh [arm64|armhf]   (both when none is named)
# Needs `bash scripts/setup.sh --device`; a missing part stops it with one line
# naming the package to install.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

case "${1:-}" in
  "") arches=(arm64 armhf) ;;
  arm64 | armhf) arches=("$1") ;;
  *) echo "usage: $0 [arm64|armhf]" >&2; exit 2 ;;
esac

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
fail() { echo "test-device: $*" >&2; exit 1; }
step() { echo "== test-device $arch: $*"; }
missing_package() { fail "$1 is missing: install the package $2 (bash scripts/setup.sh --device)"; }

triplet_of() { case "$1" in arm64) echo aarch64-linux-gnu ;; armhf) echo arm-linux-gnueabihf ;; esac; }
qemu_of() { case "$1" in arm64) echo qemu-aarch64-static ;; armhf) echo qemu-arm-static ;; esac; }

# Everything a run needs, checked before anything is built.
check_prerequisites() {
  local arch=$1 triplet qemu p
  triplet=$(triplet_of "$arch")
  qemu=$(qemu_of "$arch")
  command -v "$qemu" >/dev/null || missing_package "the emulator $qemu" qemu-user-static
  command -v "$triplet-g++" >/dev/null || missing_package "the cross compiler $triplet-g++" "g++-$triplet"
  for p in qt6-base-dev qt6-declarative-dev libmosquitto-dev libboost-json1.81-dev libyaml-cpp0.7 \
    zlib1g-dev libxcb1-dev libgl-dev libbenchmark-dev qml6-module-qtquick-controls \
    qml6-module-qtquick-layouts qml6-module-qtquick-shapes qml6-module-qttest; do
    dpkg-query -W -f='${Status}' "$p:$arch" 2>/dev/null | grep -q "install ok installed" ||
      missing_package "the $arch library package $p:$arch" "$p:$arch"
  done
  [ -f "/opt/corvane-cross/$arch/usr/lib/$triplet/cmake/yaml-cpp/yaml-cpp-config.cmake" ] ||
    missing_package "yaml-cpp for $arch (unpacked into /opt/corvane-cross/$arch)" "libyaml-cpp-dev:$arch"
  # The tests and the launcher draw offscreen: a target without it is a fault, not a skip.
  [ -f "/usr/lib/$triplet/qt6/plugins/platforms/libqoffscreen.so" ] ||
    missing_package "the offscreen platform of Qt for $arch" "libqt6gui6:$arch"
  for p in mosquitto mosquitto_pub lintian; do
    command -v "$p" >/dev/null || missing_package "$p" "$( [ "$p" = mosquitto_pub ] && echo mosquitto-clients || echo "$p")"
  done
}

# The amd64 simulator plays the device for every architecture.
host_sim=build/dev/bin/corvane-device-sim
ensure_host_sim() {
  [ -f build/dev/CMakeCache.txt ] || cmake --preset dev >/dev/null
  cmake --build --preset dev --target corvane-device-sim >/dev/null
}

build_and_package() {
  local arch=$1 started=$SECONDS
  step "cross build and packages"
  rm -rf "build/device-$arch/packages"
  cmake --workflow --preset "device-$arch" >"build/device-$arch.workflow.log" 2>&1 ||
    { tail -40 "build/device-$arch.workflow.log"; fail "cmake --workflow --preset device-$arch failed"; }
  echo "build and packages: $((SECONDS - started)) s"
}

# Every test must run through qemu: a test that CMake would start natively
# (no emulator recorded) fails the run instead of passing unnoticed.
check_emulated_tests() {
  local arch=$1 qemu
  qemu=$(qemu_of "$arch")
  ctest --preset "device-$arch" --show-only=json-v1 | python3 -c '
import json, sys
qemu = sys.argv[1]
tests = json.load(sys.stdin)["tests"]
if not tests:
    sys.exit("no tests selected")
bad = [t["name"] for t in tests if not t.get("command") or not t["command"][0].endswith(qemu)]
if bad:
    sys.exit("not run under %s: %s" % (qemu, " ".join(bad)))
print("%d tests, each under %s" % (len(tests), qemu))' "$qemu" || fail "the $arch tests do not all run under qemu"
}

run_tests() {
  local arch=$1 started=$SECONDS
  step "core tests under qemu"
  check_emulated_tests "$arch"
  $SUDO unshare -n -- bash -c 'ip link set lo up && QT_QPA_PLATFORM=offscreen ctest --preset "$0"' "device-$arch"
  echo "tests under qemu: $((SECONDS - started)) s"
}

check_packages() {
  local arch=$1 deb field root
  step "packages"
  shopt -s nullglob
  local launcher_deb=(build/device-"$arch"/packages/corvane-launcher_*_"$arch".deb)
  local sim_deb=(build/device-"$arch"/packages/corvane-device-sim_*_"$arch".deb)
  shopt -u nullglob
  [ ${#launcher_deb[@]} -eq 1 ] || fail "no corvane-launcher_*_$arch.deb in build/device-$arch/packages"
  [ ${#sim_deb[@]} -eq 1 ] || fail "no corvane-device-sim_*_$arch.deb in build/device-$arch/packages"
  for deb in "${launcher_deb[0]}" "${sim_deb[0]}"; do
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "$deb is not for $arch"
    root="$(mktemp -d)"
    dpkg -x "$deb" "$root"
    file -b "$root"/usr/bin/* | grep -q "ELF.*$(case "$arch" in arm64) echo aarch64 ;; armhf) echo "ARM, EABI5" ;; esac)" ||
      { rm -rf "$root"; fail "$deb holds no $arch program: $(file -b "$root"/usr/bin/*)"; }
    rm -rf "$root"
  done
  field="$(dpkg-deb -f "${launcher_deb[0]}" Depends)"
  for p in libqt6quick6 libqt6core6 libmosquitto1 libyaml-cpp0.7 qml6-module-qtquick-controls; do
    [[ "$field" == *"$p"* ]] || fail "corvane-launcher ($arch) does not depend on $p: $field"
  done
  [[ "$(dpkg-deb -f "${launcher_deb[0]}" Recommends)" == *libqt6opengl6* ]] ||
    fail "corvane-launcher ($arch) does not recommend libqt6opengl6 (eglfs)"
  lintian --fail-on error --tag-display-limit 0 "${launcher_deb[0]}" "${sim_deb[0]}"
  ls -l "${launcher_deb[0]}" "${sim_deb[0]}"
}

# Runs inside the private network namespace: a broker on 127.0.0.1:1883 as on
# the device, the amd64 simulator reporting armhf (which not every shipped entry
# supports, so the grid shows the filter at work), and the launcher under qemu
# with the user's configuration isLocal and fullScreen on an 800x480 screen.
launcher_test() {
  local arch=$1 qemu=$2 sim=$3 build=build/device-$1 work pid i
  fail() { echo "test-device: $*" >&2; exit 1; }
  # wait_for FILE PATTERN SECONDS: bounded wait for a line in a log.
  wait_for() {
    local n
    for ((n = 0; n < $3 * 10; n++)); do
      grep -qE -- "$2" "$1" 2>/dev/null && return 0
      sleep 0.1
    done
    return 1
  }
  ip link set lo up
  work="$(mktemp -d)"
  chmod 755 "$work"
  trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

  printf 'listener 1883 127.0.0.1\nallow_anonymous true\npersistence false\nlog_dest stderr\nlog_type all\n' >"$work/mosquitto.conf"
  mosquitto -c "$work/mosquitto.conf" 2>"$work/broker.log" &
  wait_for "$work/broker.log" "listen socket on port 1883" 10 || fail "mosquitto did not start: $(cat "$work/broker.log")"
  "$sim" --host 127.0.0.1 --port 1883 --arch armhf --no-dns-sd >"$work/sim.log" 2>&1 &
  [ "$(mosquitto_sub -h 127.0.0.1 -p 1883 -t /corvane/_arch -C 1 -W 20)" = armhf ] ||
    fail "the simulator did not announce armhf: $(cat "$work/sim.log")"

  mkdir -p "$work/config/corvane-launcher"
  printf 'isLocal: true\nfullScreen: true\ndataUrl: "%s"\n' "$PWD/assets/data.json" \
    >"$work/config/corvane-launcher/config.yaml"
  # The device's screen: one 800x480 screen on the offscreen platform.
  printf '{ "screens": [ { "name": "device", "x": 0, "y": 0, "width": 800, "height": 480, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }\n' \
    >"$work/screen.json"
  # The grid opens on the first section, "Demos": the cards expected are its
  # armhf entries (2 of its 4 in the shipped catalogue).
  local expected
  expected="$(python3 -c '
import json, sys
entries = json.load(open(sys.argv[1])).values()
demos = [e for e in entries if any(s["name"] == "Demos" for s in e.get("section", []))]
armhf = [e for e in demos if "armhf" in e["arch"]]
assert 0 < len(armhf) < len(demos), "the shipped catalogue no longer shows the filter in Demos"
print(len(armhf))' assets/data.json)" || fail "cannot count the expected cards"
  local started=$SECONDS
  XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" \
    CORVANE_PROBE_SHOT="$work/shot.png" CORVANE_PROBE_CARDS="$expected" LD_PRELOAD="$PWD/$build/tests/ondevice/libcorvane_launcher_probe.so" \
    "$qemu" -L / "$build/bin/corvane-launcher" >"$work/launcher.log" 2>&1 &
  pid=$!

  wait_for "$work/launcher.log" "^MQTT::Connected" 60 || fail "the launcher did not connect: $(cat "$work/launcher.log")"
  # Only the launcher subscribes to the device's state topics.
  wait_for "$work/broker.log" "^[0-9]+: 	/corvane/_arch \(QoS 1\)" 30 ||
    fail "the launcher did not subscribe to /corvane/_arch: $(tail -20 "$work/broker.log")"
  grep -qE "New client connected from 127\.0\.0\.1:[0-9]+ " "$work/broker.log" || fail "no client came from 127.0.0.1"

  wait_for "$work/launcher.log" "^probe: [0-9]+ cards, " 90 || fail "no frame with the $expected armhf cards of Demos: $(cat "$work/launcher.log")"
  grep -q "^probe: $expected cards, window 800x480, saved " "$work/launcher.log" ||
    fail "expected $expected armhf cards in an 800x480 window: $(grep '^probe: ' "$work/launcher.log")"
  cp "$work/shot.png" "$build/launcher-800x480.png"

  # The device reports going offline; the launcher takes it in.
  mosquitto_pub -h 127.0.0.1 -p 1883 -q 1 -r -t /corvane/_online -m '{"online":false}'
  wait_for "$work/launcher.log" "^Online : false" 30 || fail "the launcher did not take in /corvane/_online: $(cat "$work/launcher.log")"

  # No input at all: the launcher ends itself with 0 after 15 s.
  for ((i = 0; i < 1200; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the launcher did not exit within 120 s"
  local code=0
  wait "$pid" || code=$?
  [ "$code" -eq 0 ] || fail "the launcher exited with $code: $(tail -20 "$work/launcher.log")"
  [ $((SECONDS - started)) -ge 15 ] || fail "the launcher exited after $((SECONDS - started)) s, before 15 s without input"
  ! grep -q "^Reset Timer" "$work/launcher.log" || fail "the timer was reset without input"
  echo "launcher: connected, $expected cards in 800x480 ($build/launcher-800x480.png), took in a device message, exited 0 after $((SECONDS - started)) s"
}

run_launcher() {
  local arch=$1 started=$SECONDS
  step "the launcher under qemu in local mode"
  ensure_host_sim
  $SUDO unshare -n -- bash -c "$(declare -f launcher_test); launcher_test \"\$@\"" _ \
    "$arch" "$(command -v "$(qemu_of "$arch")")" "$host_sim"
  echo "launcher under qemu: $((SECONDS - started)) s"
}

for arch in "${arches[@]}"; do check_prerequisites "$arch"; done
for arch in "${arches[@]}"; do
  arch_started=$SECONDS
  build_and_package "$arch"
  check_packages "$arch"
  run_tests "$arch"
  run_launcher "$arch"
  echo "test-device $arch passed in $((SECONDS - arch_started)) s"
done
