#!/usr/bin/env bash
# Makes two 1 GiB files, equal but for 1,000 scattered bytes, times `cmp -l` on them natively (into a
# pipe: GNU cmp writing to /dev/null stops at the first difference), then runs the Windows benchmark
# under Wine with that time, and removes the files.
#
#   bench/editor/binary-compare-bench.sh [windows build tree] [data folder] [MiB]
set -euo pipefail
build=${1:-build/windows}
source "$(dirname "$0")/../BenchData.sh"
bench_data_folder ravlen-binary-bench "${2:-}"
megabytes=${3:-1024}
here=$(cd "$(dirname "$0")/../.." && pwd)

head -c "${megabytes}M" /dev/urandom >"$data/first.bin"
cp "$data/first.bin" "$data/second.bin"
python3 - "$data/second.bin" <<'PY'
import os, random, sys
random.seed(11)
size = os.path.getsize(sys.argv[1])
with open(sys.argv[1], "r+b") as out:
    for offset in random.sample(range(size), 1000):
        out.seek(offset)
        byte = out.read(1)[0]
        out.seek(offset)
        out.write(bytes([byte ^ 0x5A]))
PY
{ cmp -l "$data/first.bin" "$data/second.bin" || true; } | wc -l >/dev/null
start=$(date +%s.%N)
{ cmp -l "$data/first.bin" "$data/second.bin" || true; } | wc -l >/dev/null
cmp_seconds=$(echo "$(date +%s.%N) - $start" | bc)
echo "native cmp -l: $cmp_seconds s"
folder="Z:$(echo "$data" | tr / '\\')"
"$here/scripts/wine-run" "$build/bin/binary_compare_bench.exe" "$folder\\first.bin" "$folder\\second.bin" "$cmp_seconds"
