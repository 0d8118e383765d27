#!/usr/bin/env bash
# Makes a 1 GiB text file holding the text 100 bytes before its end and 20,000 files in 2,000 groups of
# equal contents, times grep and fdupes on them natively, then runs the native benchmark (which times
# the yardsticks again itself) and the Windows one under Wine with those times, and removes everything.
#
#   bench/tools/search/content-search-bench.sh [windows build tree] [native build tree] [data folder] [MiB]
set -euo pipefail
build=${1:-build/windows}
native=${2:-build/host-release}
source "$(dirname "$0")/../../BenchData.sh"
bench_data_folder ravlen-content-bench "${3:-}"
megabytes=${4:-1024}
here=$(cd "$(dirname "$0")/../../.." && pwd)

mkdir -p "$data/dups"
python3 - "$data" "$megabytes" <<'PY'
import os, sys, random
root, megabytes = sys.argv[1], int(sys.argv[2])
line = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, Grüße aus Köln.\n".encode()
block = (line * (1048576 // len(line) + 1))[:1048576]
with open(os.path.join(root, "big.txt"), "wb") as out:
    for _ in range(megabytes):
        out.write(block)
    out.seek(-100, os.SEEK_END)
    out.write(b"Needle in the haystack")
random.seed(7)
for group in range(2000):
    folder = os.path.join(root, "dups", "d%02d" % (group % 100))
    os.makedirs(folder, exist_ok=True)
    content = os.urandom(random.randint(1024, 17407))
    for copy in range(10):
        with open(os.path.join(folder, "g%d_%d" % (group, copy)), "wb") as out:
            out.write(content)
PY
sync
timed() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s.%N); echo "$end - $start" | bc; }
cat "$data/big.txt" >/dev/null
exact=$(timed grep -F -c 'Needle in the haystack' "$data/big.txt")
ansi=$(LC_ALL=C timed grep -F -i -c 'needle IN the haystack' "$data/big.txt")
utf8=$(LC_ALL=C.UTF-8 timed grep -F -i -c 'needle IN the haystack' "$data/big.txt")
dupes=$(timed fdupes -r "$data/dups")
echo "yardsticks: grep -F $exact s, grep -F -i (C) $ansi s, grep -F -i (C.UTF-8) $utf8 s, fdupes -r $dupes s"

if [ -x "$native/bin/content_search_bench" ]; then
    echo "native:"
    "$native/bin/content_search_bench" "$data"
fi
if [ -x "$build/bin/content_search_bench.exe" ]; then
    echo "under Wine:"
    "$here/scripts/wine-run" "$build/bin/content_search_bench.exe" "Z:$(echo "$data" | tr / '\\')" \
        "$exact" "$ansi" "$utf8" "$dupes"
    WINEPREFIX=$(cd "$build" && pwd)/wineprefix wineserver -k || true
fi
