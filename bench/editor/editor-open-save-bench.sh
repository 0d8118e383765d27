#!/usr/bin/env bash
# Makes a 50 MB UTF-16LE file (with its mark, CR LF breaks) from a UTF-8 text with iconv, times native
# iconv converting it to UTF-8 and back, then runs the Windows benchmark under Wine with that time, and
# removes the files. The goal is 3 times iconv's time.
#
#   bench/editor/editor-open-save-bench.sh [windows build tree] [data folder]
set -euo pipefail
build=${1:-build/windows}
source "$(dirname "$0")/../BenchData.sh"
bench_data_folder ravlen-editor-bench "${2:-}"
here=$(cd "$(dirname "$0")/../.." && pwd)

python3 - "$data/text.utf8" <<'PY'
import sys
line = "Line {:07d}: the quick brown fox jumps over the lazy dog, café, Ж, 東京\r\n"
with open(sys.argv[1], "w", encoding="utf-8", newline="") as out:
    size, n = 0, 0
    while size < 50 * 1000 * 1000:
        text = line.format(n)
        out.write(text)
        size += len(text.encode("utf-16-le"))
        n += 1
PY
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$data/text.utf8"; } >"$data/text.txt"
iconv -f UTF-16LE -t UTF-8 "$data/text.txt" | iconv -f UTF-8 -t UTF-16LE >/dev/null
start=$(date +%s.%N)
iconv -f UTF-16LE -t UTF-8 "$data/text.txt" | iconv -f UTF-8 -t UTF-16LE >"$data/back.txt"
iconv_seconds=$(echo "$(date +%s.%N) - $start" | bc)
echo "file: $(stat -c %s "$data/text.txt") bytes; native iconv: $iconv_seconds s"
folder="Z:$(echo "$data" | tr / '\\')"
# The editor is a window: without a display it gets a virtual one.
run=("$here/scripts/wine-run")
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a "$here/scripts/wine-run")
"${run[@]}" "$build/bin/editor_open_save_bench.exe" "$folder\\text.txt" "$iconv_seconds"
