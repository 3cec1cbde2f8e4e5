#!/usr/bin/env bash
# Installs what is missing, builds, checks the format, lints the QML and runs
# every test headless inside a private network namespace: only loopback exists
# there, so no test packet, mDNS query or catalogue request can leave the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler cache hits for any clone of the tree (paths taken relative to it).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
bash scripts/setup.sh
bash scripts/build.sh
# Unformatted C++ fails the run like a failing test.
cmake --build --preset dev --target check-format
# The QML lint reports; its remaining warnings are being worked off before it gates the run.
cmake --build --preset dev --target corvane_screens_qmllint >build/dev/qmllint.log 2>&1 ||
  echo "qmllint: $(grep -c Warning build/dev/qmllint.log) warnings, see build/dev/qmllint.log"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO unshare -n -- bash -c '
  set -e
  ip link set lo up
  export QT_QPA_PLATFORM=offscreen
  ctest --preset dev "$@"
' bash "$@"

# Packages: the release preset's .deb files, unpacked and checked like an
# install (scripts/test-package.sh). Skipped when ctest was given a selection.
if [ $# -eq 0 ]; then
  $SUDO unshare -n -- bash -c 'ip link set lo up && bash scripts/test-package.sh'
fi
