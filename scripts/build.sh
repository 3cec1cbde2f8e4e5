#!/usr/bin/env bash
# Configures and builds a preset: dev (default: tests and benchmarks
# included) or asan (the launcher and the tests under the address and
# undefined-behaviour sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler cache hits for any clone of the tree (paths taken relative to it).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
preset="${1:-dev}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
