#!/usr/bin/env bash
# Our packer packs under Wine (the test PacksZipTarGzAndGzFromMemory, told where by
# RAVLEN_PACK_CHECK_DIR); then Debian's unzip and GNU tar check what it made: unzip -t passes, unzip
# extracts the very bytes, tar lists the names.
set -euo pipefail
wine_run=$1
test_exe=$2
export LC_ALL=C.UTF-8
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
RAVLEN_PACK_CHECK_DIR="Z:${dir//\//\\}" "$wine_run" "$test_exe" \
    --gtest_filter=ZipFamilyPackerTest.PacksZipTarGzAndGzFromMemory > "$dir/test.log" 2>&1 || { cat "$dir/test.log"; exit 1; }

unzip -t "$dir/packed.zip"
mkdir "$dir/unzipped"
unzip -q "$dir/packed.zip" -d "$dir/unzipped"
diff -r "$dir/source" "$dir/unzipped"

expected=$(printf '%s\n' big.bin empty.txt sub/ "sub/grüße.txt")
[ "$(tar -tzf "$dir/packed.tar.gz")" = "$expected" ] || { echo "tar -tzf packed.tar.gz differs"; tar -tzf "$dir/packed.tar.gz"; exit 1; }
[ "$(tar -tf "$dir/packed.tar")" = "$expected" ] || { echo "tar -tf packed.tar differs"; exit 1; }
mkdir "$dir/untarred"
tar -xzf "$dir/packed.tar.gz" -C "$dir/untarred"
diff -r "$dir/source" "$dir/untarred"
[ "$(tar -tzf "$dir/memory.tgz")" = "streamed/$(printf 'L%.0s' $(seq 1 120)).bin" ] || { echo "memory.tgz differs"; exit 1; }
gzip -t "$dir/memory.tgz"
echo "Debian's unzip and tar read what our packer made."
