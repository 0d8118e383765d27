#!/usr/bin/env bash
# Makes a zip of 100,000 entries (1,000 folders of 100 small files) with Debian's zip, lists it with
# `unzip -Z1` natively, then opens it through our zip packer under Wine and lists 100 of its folders;
# prints both times (best of three) and their ratio.
#
#   bench/filesources/archives/archive-open-bench.sh [build tree] [data folder]
set -euo pipefail
build=${1:-build/windows}
source "$(dirname "$0")/../../BenchData.sh"
bench_data_folder ravlen-archive-open-bench "${2:-}"
exe=$build/bin/archive_open_bench.exe
plugin=$build/bin/plugins/wcx/zip/zip.wcx64
[ -x "$exe" ] && [ -f "$plugin" ] || { echo "build $exe and the zip packer first" >&2; exit 2; }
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
entries=$(unzip -Z1 "$data/bench.zip" | wc -l)
# The names directly in the folders the benchmark lists (d0000, d0010, ... d0990), which it must list.
expected=$(unzip -Z1 "$data/bench.zip" | awk -F/ 'NF == 2 && $2 != "" && $1 ~ /^d[0-9][0-9][0-9]0$/' | wc -l)

best=
for _ in 1 2 3; do
    start=$(date +%s.%N)
    unzip -Z1 "$data/bench.zip" >/dev/null
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
done

read -r ours listed < <("$here/scripts/wine-run" "$exe" "Z:$(echo "$data/bench.zip" | tr / '\\')" \
    "Z:$(cd "$(dirname "$plugin")" && pwd | tr / '\\')\\zip.wcx64" 100 3 "$expected" | tr -d '\r')
WINEPREFIX=$(cd "$build" && pwd)/wineprefix wineserver -k 2>/dev/null || true
[ "$listed" = "$expected" ] || { echo "listed $listed names where unzip -Z1 gives $expected: the timing is void" >&2; exit 1; }
printf 'entries %d; unzip -Z1 %.3f s; ours (open and list 100 folders, %d names) %.3f s; ours / unzip %.2f (goal at most 2)\n' \
    "$entries" "$best" "$listed" "$ours" "$(echo "$ours / $best" | bc -l)"
