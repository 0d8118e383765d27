#!/usr/bin/env bash
# Makes a zip with Debian's zip (one compressible file of <MiB> MiB and <files> files of 4-256 KiB in
# 20 folders), extracts it with `unzip -q` natively, then through the extract operation and our zip
# packer under Wine beside a bare loop of the packer's reader, the two sides in turns; prints the
# times (best of three) and the ratios to unzip and to the loop.
#
#   bench/filesources/archives/zip-extract-bench.sh [build tree] [MiB] [files] [data folder]
set -euo pipefail
build=${1:-build/windows}
mib=${2:-512}
files=${3:-2000}
source "$(dirname "$0")/../../BenchData.sh"
bench_data_folder ravlen-zip-extract-bench "${4:-}"
build=$(cd "$build" && pwd)
exe=$build/bin/zip_extract_bench.exe
plugin=$build/bin/plugins/wcx/zip/zip.wcx64
[ -x "$exe" ] && [ -f "$plugin" ] || { echo "build $exe and the zip packer first" >&2; exit 2; }
here=$(cd "$(dirname "$0")/../../.." && pwd)

mkdir -p "$data/tree"
python3 - "$data/tree" "$mib" "$files" <<'PY'
import os, random, sys
root, mib, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(7)
line = b"".join(b"%08d compressible line of the big file\n" % i for i in range(1000))
with open(os.path.join(root, "big.bin"), "wb") as out:
    for _ in range(mib * 1024 * 1024 // len(line)):
        out.write(line)
for i in range(files):
    folder = os.path.join(root, "f%02d" % (i % 20))
    os.makedirs(folder, exist_ok=True)
    size = random.randint(4, 256) * 1024
    with open(os.path.join(folder, "file%04d.bin" % i), "wb") as out:
        out.write((b"%06d " % i) * (size // 7) + b"x" * (size % 7))
PY
(cd "$data/tree" && zip -q -r ../bench.zip .)

# unzip and the Wine side in turns, one round each, so that a machine whose load changes meanwhile weighs
# on both alike; the best of each side is kept.
best= ours= loop=
mkdir -p "$data/out"
better() { [ -z "$1" ] || [ "$(echo "$2 < $1" | bc -l)" = 1 ]; }
for round in 1 2 3; do
    rm -rf "$data/unzipped"
    start=$(date +%s.%N)
    unzip -q "$data/bench.zip" -d "$data/unzipped"
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if better "$best" "$t"; then best=$t; fi
    rm -rf "$data/unzipped" "$data/out"/*
    read -r o l < <("$here/scripts/wine-run" "$exe" "Z:$(echo "$data/bench.zip" | tr / '\\')" \
        "Z:$(echo "$plugin" | tr / '\\')" "Z:$(echo "$data/out" | tr / '\\')" 1 | tr -d '\r')
    [ -n "$o" ] && [ -n "$l" ] || { echo "the Wine side printed no times" >&2; exit 1; }
    diff -r "$data/tree" "$data/out/op0" >/dev/null || { echo "the operation's files differ" >&2; exit 1; }
    if better "$ours" "$o"; then ours=$o; fi
    if better "$loop" "$l"; then loop=$l; fi
done
WINEPREFIX=$build/wineprefix wineserver -k 2>/dev/null || true
printf 'unzip -q %.3f s; the operation %.3f s; the bare loop %.3f s; operation / unzip %.2f (goal 1.5); operation / loop %.2f (goal 1.1)\n' \
    "$best" "$ours" "$loop" "$(echo "$ours / $best" | bc -l)" "$(echo "$ours / $loop" | bc -l)"
