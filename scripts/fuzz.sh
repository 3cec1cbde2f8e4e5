#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour
# sanitizers) and runs each on a copy of its committed corpus.
#   bash scripts/fuzz.sh            every target for 20 s (the test command's smoke run)
#   bash scripts/fuzz.sh 600 dns    one target for 600 s
# A finding ends the run with the crashing input under build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=()
  for dir in fuzz/*/; do
    [ -f "$dir/CMakeLists.txt" ] && targets+=("$(basename "$dir")")
  done
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"

# A finding's stack with function names and lines (llvm-14 is not on PATH by that name).
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
findings="build/fuzz/findings"
mkdir -p "$findings"
for target in "${targets[@]}"; do
  work="$(mktemp -d)"
  echo "fuzz_$target: ${seconds} s"
  # Only the summary lines: the per-input log of a 20 s run is noise.
  if ! "build/fuzz/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" "$work" "fuzz/$target/corpus" \
      >"$work.log" 2>&1; then
    tail -n 60 "$work.log"
    echo "fuzz_$target: FINDING, input saved under $findings/" >&2
    rm -rf "$work" "$work.log"
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$work.log" | sed "s/^/  /"
  rm -rf "$work" "$work.log"
done
