#!/usr/bin/env bash
# Makes a 1 GiB text file holding the text 100 bytes before its end, eight files of German and Russian
# text (1 GiB in all) three of which hold a word of letters beyond ASCII, and 20,000 files in 2,000 groups
# of equal contents, times grep and fdupes on them natively, then runs the native benchmark (which times
# the yardsticks again itself) and the Windows one under Wine with those times. The data go into a new
# folder made in the given one (default: the temporary folder), which alone is removed at the end.
#
#   bench/tools/search/content-search-bench.sh [windows build tree] [native build tree] [parent folder] [MiB]
set -euo pipefail
build=${1:-build/windows}
native=${2:-build/host-release}
source "$(dirname "$0")/../../BenchData.sh"
bench_data_folder ravlen-content-bench "${3:-}"
megabytes=${4:-1024}
here=$(cd "$(dirname "$0")/../../.." && pwd)

mkdir -p "$data/dups" "$data/letters"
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
# Letters beyond ASCII on every line; the word in three of the eight files, in other cases than searched.
lines = ["Grüße aus Köln, schöne Bürgersteige und Ämter; Ärger über Straßenbahn, völlig normal\n",
         "Übermäßige Gebühren für Führerschein und Bürgschaft; Привет из Москвы, хорошая погода\n"]
text = "".join(lines).encode()
block = (text * (1048576 // len(text) + 1))[:1048576]
words = {1: "Die Bürgerämter öffnen", 4: "DIE BÜRGERÄMTER ÖFFNEN", 6: "die bürgerämter öffnen"}
for index in range(8):
    with open(os.path.join(root, "letters", "part%d.txt" % index), "wb") as out:
        for _ in range(max(1, megabytes // 8)):
            out.write(block)
        if index in words:
            out.seek(-100, os.SEEK_END)
            out.write(words[index].encode())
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
cat "$data"/letters/* >/dev/null
letters=$(LC_ALL=C.UTF-8 timed grep -rliF 'bürgerÄMTER' "$data/letters")
listed=$(LC_ALL=C.UTF-8 grep -rliF 'bürgerÄMTER' "$data/letters" | wc -l)
echo "yardsticks: grep -F $exact s, grep -F -i (C) $ansi s, grep -F -i (C.UTF-8) $utf8 s, fdupes -r $dupes s," \
    "grep -rliF $letters s ($listed files)"

status=0
if [ -x "$native/bin/content_search_bench" ]; then
    echo "native:"
    "$native/bin/content_search_bench" "$data" || status=1
fi
if [ -x "$build/bin/content_search_bench.exe" ]; then
    echo "under Wine:"
    "$here/scripts/wine-run" "$build/bin/content_search_bench.exe" "Z:$(echo "$data" | tr / '\\')" \
        "$exact" "$ansi" "$utf8" "$dupes" "$letters" "$listed" || status=1
    WINEPREFIX=$(cd "$build" && pwd)/wineprefix wineserver -k || true
fi
exit $status
