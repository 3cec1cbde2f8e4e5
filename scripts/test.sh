#!/usr/bin/env bash
# Installs what is missing, builds, checks the format, lints the QML and runs
# every test headless inside a private network namespace: only loopback exists
# there, so no test packet, mDNS query or catalogue request can leave the machine.
# The suite runs twice: in the dev build, and in the asan build (address and
# undefined-behaviour sanitizers); then every fuzz target runs 20 s on its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler cache hits for any clone of the tree (paths taken relative to it).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# --device: also the cross compilers, qemu and the arm64 libraries of the device tests.
bash scripts/setup.sh --device=arm64
bash scripts/build.sh
# Unformatted C++ fails the run like a failing test.
cmake --build --preset dev --target check-format
# A QML lint warning fails the run too, except the known limits of Qt 6.4's
# linter that the gate lists. qmllint's own exit code counts those, so the gate decides.
rm -f build/dev/corvane_screens_qmllint.json
cmake --build --preset dev --target corvane_screens_qmllint_json >/dev/null 2>&1 || true
python3 scripts/qmllint-gate.py build/dev/corvane_screens_qmllint.json
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
# The suite of one preset, with the ctest arguments given to this script.
suite() {
  $SUDO unshare -n -- bash -c '
    set -e
    ip link set lo up
    export QT_QPA_PLATFORM=offscreen
    ctest --preset "$0" "$@"
  ' "$@"
}
suite dev "$@"

# Packages: the release preset's .deb files, unpacked and checked like an
# install (scripts/test-package.sh). Skipped when ctest was given a selection.
if [ $# -eq 0 ]; then
  $SUDO unshare -n -- bash -c 'ip link set lo up && bash scripts/test-package.sh'
fi

# The launcher for the device: the arm64 build and packages, its core tests
# and the launcher itself under qemu (scripts/test-device.sh; armhf: see README).
if [ $# -eq 0 ]; then
  bash scripts/test-device.sh arm64
fi

# The same suite under the sanitizers: a report ends the test that made it.
bash scripts/build.sh asan
suite asan "$@"

# Fuzz smoke: each target 20 s on its committed corpus (longer campaigns:
# scripts/fuzz.sh SECONDS). Skipped when ctest was given a selection.
if [ $# -eq 0 ]; then
  $SUDO unshare -n -- bash -c 'ip link set lo up && bash scripts/fuzz.sh 20'
fi
