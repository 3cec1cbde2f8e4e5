#!/usr/bin/env bash
# Median cold start to first frame over N runs (default 15), in a real X server.
# Usage: bench/startup/run.sh [N]   (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-15}
bin=build/dev/bin/bench_startup
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  for i in $(seq "$1"); do "$2" 2>/dev/null | sed -n "s/first frame: \([0-9]*\) ms.*/\1/p"; done' bash "$runs" "$bin" |
  sort -n | awk '{ a[NR] = $1 } END { printf "cold start to first frame: median %d ms, min %d ms, max %d ms over %d runs\n", a[int((NR + 1) / 2)], a[1], a[NR], NR }'
