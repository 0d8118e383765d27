#!/usr/bin/env bash
# Makes a zip of 2,000 files of 4-256 KiB in 20 folders below "top" with Debian's zip, then extracts
# the view of "top" with paths through our console archiver under Wine (temporary folder and moves),
# beside the archiver extracting the same entries straight into a folder; prints both and the ratio.
#
#   bench/filesources/archives/multiarc-extract-bench.sh [build tree] [data folder]
set -euo pipefail
build=${1:-build/windows}
source "$(dirname "$0")/../../BenchData.sh"
bench_data_folder ravlen-multiarc-extract-bench "${2:-}"
exe=$build/bin/multiarc_extract_bench.exe
[ -x "$exe" ] && [ -f "$build/bin/testarc.exe" ] || { echo "build $exe and testarc first" >&2; exit 2; }
here=$(cd "$(dirname "$0")/../../.." && pwd)

mkdir -p "$data/tree/top" "$data/work"
python3 - "$data/tree/top" <<'PY'
import os, random, sys
root = sys.argv[1]
random.seed(7)
for d in range(20):
    folder = os.path.join(root, "d%02d" % d)
    os.mkdir(folder)
    for f in range(100):
        size = random.randint(4, 256) * 1024
        with open(os.path.join(folder, "file%03d.bin" % f), "wb") as out:
            out.write(os.urandom(size // 2) + bytes(size - size // 2))
PY
(cd "$data/tree" && zip -q -r ../bench.zip top)
"$here/scripts/wine-run" "$exe" "Z:$(echo "$data/bench.zip" | tr / '\\')" "Z:$(echo "$data/work" | tr / '\\')" 3 |
    tr -d '\r'
WINEPREFIX=$(cd "$build" && pwd)/wineprefix wineserver -k 2>/dev/null || true
# The last round's files, ours from the view of "top" and the archiver's own with its path, against
# the tree they were packed from.
diff -r "$data/tree/top" "$data/work/ours" >/dev/null || { echo "the operation's files differ: the timing is void" >&2; exit 1; }
diff -r "$data/tree/top" "$data/work/floor/top" >/dev/null || { echo "the archiver's files differ: the yardstick is void" >&2; exit 1; }
