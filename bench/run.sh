#!/usr/bin/env bash
# Every performance figure of the launcher beside its reference, measured in
# turns in one run (medians of repeated rounds), printed as one table.
# Too noisy for CI; run it by hand on an otherwise quiet machine.
#   bench/run.sh [ROUNDS]      (default 11; as root or with sudo for the private network)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-11}

cmake --preset dev >/dev/null
cmake --build --preset dev -j2 --target bench_startup bench_reference_window bench_memory \
    bench_home_search bench_catalogue bench_cart bench_device_panel bench_device_burst \
    bench_cart_open bench_cart_reference bench_detail_open bench_detail_reference >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/make_catalogue.py build/dev/bin/assets "$work/big" 2000
python3 bench/make_catalogue.py build/dev/bin/assets "$work/empty" 0
python3 bench/make_catalogue.py build/dev/bin/assets "$work/few" 20
# The same 2,000 entries as the copy saved from a web address that does not
# answer (nothing listens on port 9 in the private network): shown from the cache.
saved_url=http://127.0.0.1:9/catalogue.json
cp -r "$work/big" "$work/saved"
sed -i "s|^dataUrl:.*|dataUrl: $saved_url|" "$work/saved/assets/config.yaml"
XDG_CACHE_HOME="$work/cache" build/dev/bin/bench_startup --save-catalogue "$work/big/catalogue.json" "$saved_url"

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# No packet leaves the machine: the 32-entry start falls back to the shipped catalogue.
$SUDO unshare -n -- bash -s "$rounds" "$work" >"$work/results" <<'INNER'
set -euo pipefail
rounds=$1 work=$2 bin=build/dev/bin
ip link set lo up
# No copy saved by a launcher run of whoever measures takes part.
export XDG_CACHE_HOME="$work/no-cache"
frame() { sed -n 's/first frame: \([0-9]*\) ms.*/\1/p'; }
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    rounds=$1 work=$2 bin=$3
    frame() { sed -n "s/first frame: \([0-9]*\) ms.*/\1/p"; }
    for i in $(seq "$rounds"); do
        echo "start_reference $("$bin/bench_reference_window" 2>/dev/null | frame)"
        # The launcher draws with the software renderer here (no direct rendering on Xvfb).
        echo "start_reference_software $(QT_QUICK_BACKEND=software "$bin/bench_reference_window" 2>/dev/null | frame)"
        echo "start_32 $("$bin/bench_startup" --grid 2>/dev/null | frame)"
        echo "start_2000 $("$bin/bench_startup" --grid "$work/big/assets" 2>/dev/null | frame)"
        echo "start_2000_saved $(XDG_CACHE_HOME="$work/cache" "$bin/bench_startup" --grid "$work/saved/assets" 2>/dev/null | frame)"
    done
    for i in 1 2 3; do
        "$bin/bench_memory" "$work/big/assets" 2>/dev/null | sed "s/^/memory_big_/"
        "$bin/bench_memory" "$work/empty/assets" 2>/dev/null | sed "s/^/memory_empty_/"
        "$bin/bench_memory" "$work/few/assets" 2>/dev/null | sed "s/^/memory_few_/"
    done' bash "$rounds" "$work" "$bin"
for i in 1 2 3; do
    QT_QPA_PLATFORM=offscreen "$bin/bench_home_search" --interleaved 100 2>/dev/null
done
"$bin/bench_catalogue" --interleaved "$rounds"
"$bin/bench_catalogue" --entry-memory
"$bin/bench_cart" --interleaved 400
for i in 1 2 3; do
    QT_QPA_PLATFORM=offscreen "$bin/bench_device_panel" --benchmark_filter='Installed|FrameOnly' \
        --benchmark_format=csv 2>/dev/null |
        sed -n 's/^"BM_InstalledMessageToFrame[^,]*",[0-9]*,\([0-9.]*\),.*/installed_message_ms \1/p;
                s/^"BM_FrameOnly[^,]*",[0-9]*,\([0-9.]*\),.*/panel_frame_ms \1/p'
done
QT_QPA_PLATFORM=offscreen "$bin/bench_device_burst" "$rounds" 2>/dev/null
for i in 1 2 3; do
    QT_QPA_PLATFORM=offscreen "$bin/bench_detail_open" --interleaved 20 2>/dev/null
    QT_QPA_PLATFORM=offscreen "$bin/bench_detail_reference" --interleaved 20 2>/dev/null
    QT_QPA_PLATFORM=offscreen "$bin/bench_cart_open" --interleaved 20 2>/dev/null
    QT_QPA_PLATFORM=offscreen "$bin/bench_cart_reference" --interleaved 20 2>/dev/null
done
INNER

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
python3 - "$work/results" "$load_before" "$load_after" <<'TABLE'
import statistics, sys
values = {}
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) == 2:
        try:
            values.setdefault(parts[0], []).append(float(parts[1]))
        except ValueError:
            pass
def med(key):
    v = values.get(key)
    return statistics.median(v) if v else float("nan")
rows = []
def row(figure, value, reference, ratio, goal, met):
    rows.append((figure, value, reference, ratio, goal, "met" if met else "NOT met"))

a, b = med("start_32"), med("start_reference")
row("Cold start to the first frame showing the grid, 32 entries", f"{a:.0f} ms", f"{b:.0f} ms (Material window)", f"{a / b:.2f} ×", "≤ 1.3 ×", a / b <= 1.3)
a = med("start_2000")
row("Same with 2,000 entries", f"{a:.0f} ms", f"{b:.0f} ms (Material window)", f"{a / b:.2f} ×", "≤ 1.5 ×", a / b <= 1.5)
a, b = med("start_2000_saved"), med("start_2000")
row("Cold start to the first frame with cards, 2,000 entries saved from the web", f"{a:.0f} ms", f"{b:.0f} ms (same from a local file)", f"{a / b:.2f} ×", "≤ 1.1 ×", a / b <= 1.1)
# The launcher draws with the software renderer on this display: the least
# a Qt Quick window can do here is the same window drawn that way.
soft = med("start_reference_software")
a = med("start_32")
row("Cold start, 32 entries, against the Material window drawn by the software renderer", f"{a:.0f} ms", f"{soft:.0f} ms (same window, software)", f"{a / soft:.2f} ×", "≤ 1.5 ×", a / soft <= 1.5)
a = med("start_2000")
row("Same with 2,000 entries", f"{a:.0f} ms", f"{soft:.0f} ms (same window, software)", f"{a / soft:.2f} ×", "≤ 2.0 ×", a / soft <= 2.0)
rss = (med("memory_big_rss_kb") - med("memory_empty_rss_kb")) * 1024
pictures = med("memory_big_picture_bytes")
row("RSS, 2,000 entries scrolled once, minus an empty catalogue", f"{rss / 1e6:.1f} MB", f"{pictures / 1e6:.1f} MB (decoded pictures)", f"{rss / pictures:.2f} ×", "≤ 1.3 ×", rss / pictures <= 1.3)
# What showing cards at all costs, whatever the catalogue's size.
few = (med("memory_few_rss_kb") - med("memory_empty_rss_kb")) * 1024
row("  same with 20 entries", f"{few / 1e6:.1f} MB", f"{med('memory_few_picture_bytes') / 1e6:.2f} MB (decoded pictures)", "", "(information)", True)
b = med("frame_ms")
t, e = med("keystroke_typing_ms"), med("keystroke_erasing_ms")
row("Keystroke to the next frame, 2,000 entries (offscreen), typing", f"{t:.2f} ms", f"{b:.2f} ms (unchanged frame)", f"{t / b:.2f} ×", "≤ 1.3 ×", t / b <= 1.3)
row("  same, erasing", f"{e:.2f} ms", f"{b:.2f} ms (unchanged frame)", f"{e / b:.2f} ×", "≤ 1.3 ×", e / b <= 1.3)
a = med("keystroke_ms")
c = med("redraw_ms")
row("  typing and erasing together, against the unchanged window drawn whole", f"{a:.2f} ms", f"{c:.2f} ms (whole window)", f"{a / c:.2f} ×", "(information)", True)
a, b = med("message_2000_ms"), med("message_4000_ms")
row("Device message (_installed, 50 names) to notification, 2,000 entries", f"{a:.3f} ms", "0.3 ms (goal)", f"{a / 0.3:.2f} ×", "≤ 0.3 ms", a <= 0.3)
row("  same, 4,000 entries: doubling ratio", f"{b:.3f} ms", f"{a:.3f} ms (2,000)", f"{b / a:.2f} ×", "≤ 2.2 ×", b / a <= 2.2)
r, u = med("rows_per_message"), med("rows_unchanged_message")
row("  rows signalled per message / for an unchanged value", f"{r:.0f} / {u:.0f}", "rows whose status changed / 0", "", "only changed rows", u == 0)
a, b = med("installed_message_ms"), med("panel_frame_ms")
row("Device message (_installed, 50 names) to the next frame, window open, 2,000 entries, panel shown", f"{a:.2f} ms", f"{b:.2f} ms (unchanged frame)", f"{a / b:.2f} ×", "≤ 1.5 ×", a / b <= 1.5)
a = med("burst_ms")
row("Burst of 1,000 _installed messages, then _online, through a broker: until the window shows it", f"{a:.0f} ms", "1 s (goal)", f"{a / 1000:.2f} ×", "≤ 1 s", a <= 1000)
a, b = med("detail_open_ms"), med("detail_reference_ms")
row("Card tap to the first detail frame with its picture", f"{a:.1f} ms", f"{b:.1f} ms (Material StackView page, same picture and texts)", f"{a / b:.2f} ×", "≤ 1.5 ×", a / b <= 1.5)
a, b = med("cart_open_ms"), med("cart_reference_ms")
row("Cart button to the first cart-screen frame, 20 entries in the cart", f"{a:.1f} ms", f"{b:.1f} ms (Material StackView page, same rows)", f"{a / b:.2f} ×", "≤ 1.5 ×", a / b <= 1.5)
a, b = med("catalogue_load_ms"), med("picture_decode_ms")
row("Catalogue load, 2,000 entries with pictures", f"{a:.1f} ms", f"{b:.1f} ms (Base64 + gunzip)", f"{a / b:.2f} ×", "≤ 0.5 ×", a / b <= 0.5)
a, b = med("entry_bytes"), med("json_entry_bytes")
row("Heap per catalogue entry, no pictures", f"{a:.0f} B", f"{b:.0f} B (its JSON)", f"{a / b:.2f} ×", "≤ 2 ×", a / b <= 2)
s = med("store_entry_bytes")
row("  with the store's indexes and lists", f"{s:.0f} B", f"{b:.0f} B (its JSON)", f"{s / b:.2f} ×", "(information)", True)

print("| Figure | Value | Reference | Ratio | Goal | |")
print("|---|---|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
print()
print(f"Load average before: {sys.argv[2]}; after: {sys.argv[3]} (2 cores)")
TABLE
