#!/usr/bin/env bash
# Makes a 1 GiB file, times the native sha256sum and b3sum --num-threads 1 on it (page cache warm),
# then runs the Windows benchmark under Wine on the same file (the front-end floor and the checksum
# operation, SHA-256 and BLAKE3), handing it the native times, and removes everything.
#
#   bench/filesources/checksum-bench.sh [build tree] [data folder]
set -euo pipefail
build=${1:-build/windows}
source "$(dirname "$0")/../BenchData.sh"
bench_data_folder ravlen-checksum-bench "${2:-}"
exe=$build/bin/checksum_operation_bench.exe
[ -x "$exe" ] || { echo "build $exe first" >&2; exit 2; }
here=$(cd "$(dirname "$0")/../.." && pwd)

head -c $((1 << 30)) /dev/urandom >"$data/big.bin"
cat "$data/big.bin" >/dev/null

best() { local best=999999 s e t; for _ in 1 2; do s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N);
    t=$(echo "$e - $s" | bc); best=$(echo "if ($t < $best) $t else $best" | bc); done; echo "$best"; }
sha_s=$(best sha256sum "$data/big.bin")
b3_s=$(best b3sum --num-threads 1 "$data/big.bin")
echo "native (Linux, page cache warm): sha256sum $sha_s s, b3sum --num-threads 1 $b3_s s"

echo "under Wine:"
"$here/scripts/wine-run" "$exe" "Z:$(echo "$data" | tr / '\\')" "$sha_s" "$b3_s"
WINEPREFIX=$(cd "$build" && pwd)/wineprefix wineserver -k || true
