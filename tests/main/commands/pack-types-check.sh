#!/usr/bin/env bash
# ravlen.exe packs a folder with Alt+F5 in every type its pack dialog offers, under Wine (the tests
# DialogTypes/PackTypeProgramGui.*, told where to keep the archives by RAVLEN_PACK_CHECK_DIR); then
# Debian's unzip, tar, bzip2, gzip, xz and zstd give back the very files.
set -euo pipefail
wine_run=$1
test_exe=$2
export LC_ALL=C.UTF-8
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
RAVLEN_PACK_CHECK_DIR="Z:${dir//\//\\}" "$wine_run" "$test_exe" --gtest_filter='DialogTypes/PackTypeProgramGui.*' \
    > "$dir/test.log" 2>&1 || { cat "$dir/test.log"; exit 1; }
grep -q "\[  PASSED  \] 12 tests" "$dir/test.log" || { cat "$dir/test.log"; echo "the tests did not run"; exit 1; }
mkdir -p "$dir/expected/tree/sub"
printf 'top a' > "$dir/expected/tree/a.txt"
printf 'inner a' > "$dir/expected/tree/sub/a.txt"
for archive in tree.zip tree.tar tree.tar.bz2 tree.tbz tree.tar.gz tree.tgz tree.tar.lzma tree.tlz tree.tar.xz \
    tree.tar.zst tree.txz tree.zipx; do
    out=$dir/out-$archive
    mkdir "$out"
    case $archive in
        *.zip | *.zipx) unzip -tq "$dir/$archive" && unzip -q "$dir/$archive" -d "$out" ;;
        *.tar) tar -xf "$dir/$archive" -C "$out" ;;
        *.tgz | *.tar.gz) gzip -t "$dir/$archive" && tar -xzf "$dir/$archive" -C "$out" ;;
        *.tbz | *.tar.bz2) bzip2 -t "$dir/$archive" && tar -xjf "$dir/$archive" -C "$out" ;;
        *.tlz | *.tar.lzma) xz --format=lzma -t "$dir/$archive" && tar --lzma -xf "$dir/$archive" -C "$out" ;;
        *.txz | *.tar.xz) xz -t "$dir/$archive" && tar -xJf "$dir/$archive" -C "$out" ;;
        *.tar.zst) zstd -qt "$dir/$archive" && tar --zstd -xf "$dir/$archive" -C "$out" ;;
    esac
    diff -r "$dir/expected" "$out" || { echo "$archive holds other files"; exit 1; }
done
echo "Debian's tools read every type Alt+F5 packed."
