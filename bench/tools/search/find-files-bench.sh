#!/usr/bin/env bash
# Makes a tree of 20,000 text files in 100 folders (0.5-64 KiB, the text in 1 % of them, a tenth of
# them named *.log), times grep -rl, grep -rli and find -name on it natively, then runs the find
# thread on the same tree under Wine with those times, and removes everything.
#
#   bench/tools/search/find-files-bench.sh [windows build tree] [data folder]
set -euo pipefail
build=${1:-build/windows}
source "$(dirname "$0")/../../BenchData.sh"
bench_data_folder ravlen-find-bench "${2:-}"
here=$(cd "$(dirname "$0")/../../.." && pwd)
text="Zephyr quixotic needle"

python3 - "$data" "$text" <<'PY'
import os, sys, random
root, text = sys.argv[1], sys.argv[2].encode()
random.seed(11)
words = b"lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut labore".split()
line = b" ".join(words) + b"\n"
block = line * (65536 // len(line) + 1)
for index in range(20000):
    folder = os.path.join(root, "f%02d" % (index % 100))
    os.makedirs(folder, exist_ok=True)
    size = random.randint(512, 65536)
    content = bytearray(block[:size])
    if index % 100 == 7:
        at = random.randint(0, size - len(text))
        content[at:at + len(text)] = text
    name = "n%05d.%s" % (index, "log" if index % 10 == 3 else "txt")
    with open(os.path.join(folder, name), "wb") as out:
        out.write(content)
PY
sync
timed() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s.%N); echo "$end - $start" | bc; }
grep -rl "$text" "$data" >/dev/null || true # warm the page cache
sensitive=$(timed grep -rl "$text" "$data")
caseless=$(timed grep -rli "$text" "$data")
names=$(timed find "$data" -name '*.log')
# What each yardstick found, which the thread must find too.
count_sensitive=$(grep -rl "$text" "$data" | wc -l)
count_caseless=$(grep -rli "$text" "$data" | wc -l)
count_names=$(find "$data" -type f -name '*.log' | wc -l)
echo "yardsticks: grep -rl $sensitive s ($count_sensitive files), grep -rli $caseless s ($count_caseless)," \
    "find -name $names s ($count_names)"
echo "under Wine:"
"$here/scripts/wine-run" "$build/bin/find_files_bench.exe" "Z:$(echo "$data" | tr / '\\')" "$text" \
    "$sensitive" "$caseless" "$names" "$count_sensitive" "$count_caseless" "$count_names"
WINEPREFIX=$(cd "$build" && pwd)/wineprefix wineserver -k || true
