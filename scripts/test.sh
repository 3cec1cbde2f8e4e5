#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless inside a
# private network namespace: only loopback exists there, so no test packet,
# mDNS query or catalogue request can leave the machine. The suite runs twice,
# as built by the dev preset and under the sanitizers (asan preset), and then
# each fuzz target runs briefly on its corpus. Arguments go to both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

suite() {
  local preset="$1"
  shift
  $SUDO unshare -n -- bash -c '
    set -e
    ip link set lo up
    export QT_QPA_PLATFORM=offscreen
    ctest --preset "$0" "$@"
  ' "$preset" "$@"
}

bash scripts/build.sh dev
suite dev "$@"
bash scripts/build.sh asan
suite asan "$@"
$SUDO unshare -n -- bash -c 'ip link set lo up; exec bash scripts/fuzz.sh 20'
