#!/usr/bin/env bash
# Makes a zip of 100,000 entries (1,000 folders of 100 small files) with Debian's zip, then opens it
# under Wine through our console archiver's listing and lists 100 of its folders, beside the same
# archiver's listing alone; prints both times (best of three) and their ratio.
#
#   bench/filesources/archives/multiarc-open-bench.sh [build tree] [data folder]
set -euo pipefail
build=${1:-build/windows}
source "$(dirname "$0")/../../BenchData.sh"
bench_data_folder ravlen-multiarc-open-bench "${2:-}"
exe=$build/bin/multiarc_open_bench.exe
[ -x "$exe" ] && [ -f "$build/bin/testarc.exe" ] || { echo "build $exe and testarc first" >&2; exit 2; }
here=$(cd "$(dirname "$0")/../../.." && pwd)

mkdir -p "$data/tree"
python3 - "$data/tree" <<'PY'
import os, sys
root = sys.argv[1]
for d in range(1000):
    folder = os.path.join(root, "d%04d" % d)
    os.mkdir(folder)
    for f in range(100):
        with open(os.path.join(folder, "file%03d.txt" % f), "w") as out:
            out.write("entry %d of folder %d\n" % (f, d))
PY
(cd "$data/tree" && zip -q -r -D ../bench.zip .)
# The names directly in the folders the benchmark lists (d0000, d0010, ... d0990), which it must list.
expected=$(unzip -Z1 "$data/bench.zip" | awk -F/ 'NF == 2 && $2 != "" && $1 ~ /^d[0-9][0-9][0-9]0$/' | wc -l)
"$here/scripts/wine-run" "$exe" "Z:$(echo "$data/bench.zip" | tr / '\\')" 100 3 "$expected" | tr -d '\r'
WINEPREFIX=$(cd "$build" && pwd)/wineprefix wineserver -k 2>/dev/null || true
