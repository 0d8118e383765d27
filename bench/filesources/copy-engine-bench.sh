#!/usr/bin/env bash
# Makes a 2 GiB file and 20,000 small files, copies them natively with cp, then runs the Windows
# benchmark under Wine on the same data (the engine, a bare CopyFileW walk, cmd /c copy and xcopy), and
# removes everything.
#
#   bench/filesources/copy-engine-bench.sh [build tree] [data folder]
set -euo pipefail
build=${1:-build/windows}
source "$(dirname "$0")/../BenchData.sh"
bench_data_folder ravlen-copy-bench "${2:-}"
exe=$build/bin/copy_engine_bench.exe
[ -x "$exe" ] || { echo "build $exe first" >&2; exit 2; }
here=$(cd "$(dirname "$0")/../.." && pwd)

mkdir -p "$data/small"
head -c $((2 << 30)) /dev/urandom >"$data/big.bin"
python3 - "$data/small" <<'PY'
import os, sys, random
random.seed(1)
root = sys.argv[1]
for d in range(100):
    folder = os.path.join(root, "d%03d" % d)
    os.mkdir(folder)
    for f in range(200):
        with open(os.path.join(folder, "f%03d.bin" % f), "wb") as out:
            out.write(os.urandom(random.randint(512, 16384)))
PY
sync
bytes_small=$(du -sb --apparent-size "$data/small" | cut -f1)

timed() { local start end; start=$(date +%s.%N); "$@"; end=$(date +%s.%N); echo "$end - $start" | bc; }
report() { printf '%-28s %8.2f s %9.1f MiB/s %9.0f files/s\n' "$1" "$2" "$(echo "$3 / 1048576 / $2" | bc -l)" \
    "$(echo "$4 / $2" | bc -l)"; }

echo "native (Linux, page cache warm):"
t=$(timed cp "$data/big.bin" "$data/out-cp.bin"); rm -f "$data/out-cp.bin"
report "cp, big file" "$t" $((2 << 30)) 1
t=$(timed cp -r "$data/small" "$data/out-cp"); rm -rf "$data/out-cp"
report "cp -r, small files" "$t" "$bytes_small" 20000

echo "under Wine:"
"$here/scripts/wine-run" "$exe" "Z:$(echo "$data" | tr / '\\')"
WINEPREFIX=$(cd "$build" && pwd)/wineprefix wineserver -k || true
