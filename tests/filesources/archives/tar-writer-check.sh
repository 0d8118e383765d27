#!/usr/bin/env bash
# Our tar writer writes a tree under Wine (TarWriterTest.WritesWhatGnuTarReads, told where by
# RAVLEN_TAR_CHECK_DIR); then GNU tar lists names, sizes and times and extracts the very bytes.
set -euo pipefail
wine_run=$1
test_exe=$2
export LC_ALL=C.UTF-8
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
RAVLEN_TAR_CHECK_DIR="Z:${dir//\//\\}" "$wine_run" "$test_exe" \
    --gtest_filter=TarWriterTest.WritesWhatGnuTarReads > "$dir/test.log" 2>&1 || { cat "$dir/test.log"; exit 1; }
long=$(printf 'n%.0s' $(seq 1 101))
expected=$(printf '%s\n' b513.bin empty.txt "$long" docs/ docs/readme.txt)
[ "$(tar -tf "$dir/written.tar")" = "$expected" ] || { echo "tar -tf differs"; tar -tf "$dir/written.tar"; exit 1; }
tar -tvf "$dir/written.tar" | awk '{print $3, $6}' > "$dir/sizes"
printf '%s\n' "513 b513.bin" "0 empty.txt" "10 $long" "0 docs/" "8 docs/readme.txt" | diff - "$dir/sizes"
stamp=$(stat -c %Y "$dir/tree/docs/readme.txt")
listed=$(TZ=UTC tar -tvf "$dir/written.tar" --full-time | awk '$6 == "docs/readme.txt" {print $4 " " $5}')
# Rounded to the nearest second, where stat cuts.
delta=$(( $(TZ=UTC date -d "$listed" +%s) - stamp ))
[ "$delta" -ge 0 ] && [ "$delta" -le 1 ] || { echo "time differs: $listed vs $stamp"; exit 1; }
mkdir "$dir/untarred"
tar -xf "$dir/written.tar" -C "$dir/untarred"
diff -r "$dir/tree" "$dir/untarred"
echo "GNU tar reads what our tar writer wrote."
