#!/usr/bin/env bash
# Makes a zip of 65,535 empty files with Debian's zip, tests it with `unzip -tq` natively, then tests
# every entry through our zip packer under Wine; prints both times (best of three) and their ratio, and
# exits non-zero when either test fails or misses an entry.
#
#   bench/filesources/archives/zip-test-bench.sh [build tree] [data folder]
set -euo pipefail
build=${1:-build/windows}
# A data folder of the run's own (a new temporary one, or one named that must not exist yet).
source "$(dirname "$0")/../../BenchData.sh"
bench_data_folder ravlen-zip-test-bench "${2:-}"
exe=$build/bin/zip_test_bench.exe
plugin=$build/bin/plugins/wcx/zip/zip.wcx64
[ -x "$exe" ] && [ -f "$plugin" ] || { echo "build $exe and the zip packer first" >&2; exit 2; }
here=$(cd "$(dirname "$0")/../../.." && pwd)
entries=65535

mkdir -p "$data/tree"
python3 - "$data/tree" "$entries" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for d in range((count + 999) // 1000):
    os.mkdir(os.path.join(root, "d%02d" % d))
for i in range(count):
    open(os.path.join(root, "d%02d" % (i // 1000), "e%05d" % i), "w").close()
PY
(cd "$data/tree" && zip -q -r -D ../bench.zip .)
[ "$(unzip -Z1 "$data/bench.zip" | wc -l)" = "$entries" ] || { echo "zip did not pack $entries entries" >&2; exit 1; }

best=
for _ in 1 2 3; do
    start=$(date +%s.%N)
    unzip -tq "$data/bench.zip" >/dev/null || { echo "unzip -tq failed" >&2; exit 1; }
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
done

ours=$("$here/scripts/wine-run" "$exe" "Z:$(echo "$data/bench.zip" | tr / '\\')" \
    "Z:$(cd "$(dirname "$plugin")" && pwd | tr / '\\')\\zip.wcx64" "$entries" 3 | tr -d '\r')
WINEPREFIX=$(cd "$build" && pwd)/wineprefix wineserver -k 2>/dev/null || true
printf 'entries %d; unzip -tq %.3f s; ours (test every entry through the packer) %.3f s; ours / unzip %.2f (goal at most 3)\n' \
    "$entries" "$best" "$ours" "$(echo "$ours / $best" | bc -l)"
