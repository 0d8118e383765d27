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
    --gtest_filter='ZipFamilyPackerTest.PacksZipTarGzAndGzFromMemory:ZipFamilyPackerTest.PacksEveryTypeTheDialogOffers:ZipFamilyPackerTest.DeletesEntriesFromZipsAndTars' \
    2>&1 | tee "$dir/test.log"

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

# Every type the pack dialog offers: GNU tar (through gzip, bzip2, xz and zstd) gives back the very
# tree, and each single compressed file is the very file.
types=$dir/types
for archive in tree.zip tree.tar tree.tgz tree.tbz tree.tlz tree.txz tree.tzst tree.tar.gz tree.tar.bz2 \
    tree.tar.lzma tree.tar.xz tree.tar.zst; do
    out=$dir/out-$archive
    mkdir "$out"
    case $archive in
        *.zip) unzip -tq "$types/$archive" && unzip -q "$types/$archive" -d "$out" ;;
        *.tar) tar -xf "$types/$archive" -C "$out" ;;
        *.tgz | *.tar.gz) tar -xzf "$types/$archive" -C "$out" ;;
        *.tbz | *.tar.bz2) tar -xjf "$types/$archive" -C "$out" ;;
        *.tlz | *.tar.lzma) tar --lzma -xf "$types/$archive" -C "$out" ;;
        *.txz | *.tar.xz) tar -xJf "$types/$archive" -C "$out" ;;
        *.tzst | *.tar.zst) tar --zstd -xf "$types/$archive" -C "$out" ;;
    esac
    diff -r "$types/tree" "$out" || { echo "$archive differs"; exit 1; }
done
for archive in memory.tbz memory.txz memory.tlz memory.tzst; do
    case $archive in
        *.tbz) unpack=(bzip2 -dc) ;;
        *.txz) unpack=(xz -dc) ;;
        *.tlz) unpack=(xz --format=lzma -dc) ;;
        *.tzst) unpack=(zstd -qdc) ;;
    esac
    "${unpack[@]}" "$types/$archive" | tar -xO streamed.bin | cmp - "$types/tree/big.bin"
done
gzip -dc "$types/big.bin.gz" | cmp - "$types/tree/big.bin"
bzip2 -dc "$types/big.bin.bz2" | cmp - "$types/tree/big.bin"
xz -dc "$types/big.bin.xz" | cmp - "$types/tree/big.bin"
xz --format=lzma -dc "$types/big.bin.lzma" | cmp - "$types/tree/big.bin"
zstd -qdc "$types/big.bin.zst" | cmp - "$types/tree/big.bin"

# What deleting left: unzip and tar test it, and list the originals' names less the deleted ones.
deleted=$dir/deleted
fixtures=$(dirname "$0")/../../data/filesources/archives
unzip -tq "$deleted/debian.zip"
[ "$(unzip -Z1 "$deleted/debian.zip")" = "$(unzip -Z1 "$fixtures/debian.zip" | grep -v -e '^deflated.txt$' -e '^folder/')" ] ||
    { echo "debian.zip lost other entries"; exit 1; }
for archive in debian.tar debian.tgz debian.tar.bz2 debian.txz debian.tlz debian.tar.zst; do
    case $archive in
        *.tlz) list=(tar --lzma -tf) ;;
        *.tar.zst) list=(tar --zstd -tf) ;;
        *) list=(tar -tf) ;;
    esac
    [ "$("${list[@]}" "$deleted/$archive")" = "$("${list[@]}" "$fixtures/$archive" | grep -v -e '^stored.txt$' -e '^d*/n')" ] ||
        { echo "$archive lost other entries"; exit 1; }
done
echo "Debian's unzip, tar, gzip, bzip2, xz and zstd read what our packer made."
