#!/usr/bin/env bash
# Makes a 2 GiB file, splits it into 100 MiB parts and joins them natively with split -b and cat, then
# runs the Windows benchmark under Wine on the same file (the floor loop, the split and the combine
# operations), handing it the native times, and removes everything.
#
#   bench/filesources/split-combine-bench.sh [build tree] [data folder]
set -euo pipefail
build=${1:-build/windows}
source "$(dirname "$0")/../BenchData.sh"
bench_data_folder ravlen-split-bench "${2:-}"
exe=$build/bin/split_combine_bench.exe
[ -x "$exe" ] || { echo "build $exe first" >&2; exit 2; }
here=$(cd "$(dirname "$0")/../.." && pwd)

mkdir -p "$data/native"
head -c $((2 << 30)) /dev/urandom >"$data/big.bin"
sync

timed() { local start end; start=$(date +%s.%N); "$@"; end=$(date +%s.%N); echo "$end - $start" | bc; }
echo "native (Linux, page cache warm):"
split_s=$(timed split -b 100M -d -a 3 "$data/big.bin" "$data/native/big.")
printf '%-30s %8.2f s\n' "split -b 100M" "$split_s"
cat_s=$(timed sh -c "cat '$data'/native/big.* >'$data/native/joined.bin'")
printf '%-30s %8.2f s\n' "cat" "$cat_s"
cmp -s "$data/big.bin" "$data/native/joined.bin" || echo "native join differs" >&2
rm -rf "$data/native"

echo "under Wine:"
"$here/scripts/wine-run" "$exe" "Z:$(echo "$data" | tr / '\\')" "$split_s" "$cat_s"
WINEPREFIX=$(cd "$build" && pwd)/wineprefix wineserver -k || true
