#!/usr/bin/env bash
# Makes two equal trees of 20,000 files (100 folders, 0.5-64 KiB) from Linux and changes 200 files of
# the second in one byte, keeping their sizes and dates; then runs diff -rq on them natively and the
# comparison under Wine, and removes everything.
#
#   bench/tools/syncdirs/dir-compare-bench.sh [build tree] [data folder]
set -euo pipefail
build=${1:-build/windows}
source "$(dirname "$0")/../../BenchData.sh"
bench_data_folder ravlen-dircompare-bench "${2:-}"
exe=$build/bin/dir_compare_bench.exe
[ -x "$exe" ] || { echo "build $exe first" >&2; exit 2; }
here=$(cd "$(dirname "$0")/../../.." && pwd)

mkdir -p "$data/left"
python3 - "$data/left" <<'PY'
import os, sys, random
random.seed(1)
root = sys.argv[1]
for d in range(100):
    folder = os.path.join(root, "d%03d" % d)
    os.mkdir(folder)
    for f in range(200):
        with open(os.path.join(folder, "f%03d.bin" % f), "wb") as out:
            out.write(os.urandom(random.randint(512, 65536)))
PY
cp -a "$data/left" "$data/right"
python3 - "$data/right" <<'PY'
import os, sys
root = sys.argv[1]
for d in range(0, 100, 5):
    for f in range(0, 200, 20):
        name = os.path.join(root, "d%03d" % d, "f%03d.bin" % f)
        times = os.stat(name)
        with open(name, "r+b") as file:
            file.seek(os.path.getsize(name) // 2)
            byte = file.read(1)
            file.seek(-1, 1)
            file.write(bytes([byte[0] ^ 0xFF]))
        os.utime(name, ns=(times.st_atime_ns, times.st_mtime_ns))
PY
sync
start=$(date +%s.%N)
changed=$(diff -rq "$data/left" "$data/right" | wc -l || true)
end=$(date +%s.%N)
diff_seconds=$(echo "$end - $start" | bc)
printf 'diff -rq: %.3f s (%d differ)\n' "$diff_seconds" "$changed"
out=$("$here/scripts/wine-run" "$exe" "Z:$(echo "$data/left" | tr / '\\')" "Z:$(echo "$data/right" | tr / '\\')" 20000 200)
echo "$out"
content=$(echo "$out" | sed -n 's/^by content: \([0-9.]*\) s.*/\1/p')
[ -n "$content" ] && printf 'by content against diff -rq: ratio %.2f\n' "$(echo "$content / $diff_seconds" | bc -l)"
WINEPREFIX=$(cd "$build" && pwd)/wineprefix wineserver -k || true
