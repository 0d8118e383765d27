#!/usr/bin/env bash
# Makes a tree of <files> files, <MiB> MiB in all, from Linux; writes it into a tar with our tar
# writer under Wine and with GNU `tar -cf` natively (best of three each), and prints the ratio.
#
#   bench/filesources/archives/tar-writer-bench.sh [build tree] [MiB] [files] [data folder]
set -euo pipefail
build=${1:-build/windows}
mib=${2:-2048}
files=${3:-2000}
source "$(dirname "$0")/../../BenchData.sh"
bench_data_folder ravlen-tar-writer-bench "${4:-}"
build=$(cd "$build" && pwd)
exe=$build/bin/tar_writer_bench.exe
[ -x "$exe" ] || { echo "build $exe first" >&2; exit 2; }
here=$(cd "$(dirname "$0")/../../.." && pwd)

mkdir -p "$data/tree"
python3 - "$data/tree" "$mib" "$files" <<'PY'
import os, sys
root, mib, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
each = mib * 1024 * 1024 // files
block = os.urandom(1 << 20)
for i in range(files):
    folder = os.path.join(root, "d%02d" % (i % 20))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "file%04d.bin" % i), "wb") as out:
        left = each + i % 513
        while left > 0:
            out.write(block[: min(left, len(block))])
            left -= len(block)
PY
best=
for round in 1 2 3; do
    start=$(date +%s.%N)
    tar -cf "$data/gnu.tar" -C "$data/tree" .
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
done
rm -f "$data/gnu.tar"
ours=$("$here/scripts/wine-run" "$exe" "Z:$(echo "$data/tree" | tr / '\\')" "Z:$(echo "$data/ours.tar" | tr / '\\')" 3 |
    tr -d '\r')
tar -tf "$data/ours.tar" | wc -l | { read -r n; [ "$n" -ge "$files" ] || { echo "our tar lists $n entries" >&2; exit 1; }; }
WINEPREFIX=$build/wineprefix wineserver -k 2>/dev/null || true
printf 'tar -cf %.3f s; our tar writer %.3f s; ours / tar %.2f (goal at most 1.3)\n' "$best" "$ours" \
    "$(echo "$ours / $best" | bc -l)"
