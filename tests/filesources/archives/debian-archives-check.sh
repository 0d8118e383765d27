#!/usr/bin/env bash
# Archives as users make them with Debian's tar, zip and 7z, made here at test time, then read by our
# packer under Wine (the tests ZipFamilyDebianArchivesTest.*, told where by RAVLEN_DEBIAN_ARCHIVES).
set -euo pipefail
wine_run=$1
test_exe=$2
export LC_ALL=C.UTF-8 TZ=UTC
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
bash "$(dirname "$0")/make-debian-archives.sh" "$dir"

RAVLEN_DEBIAN_ARCHIVES="Z:${dir//\//\\}" "$wine_run" "$test_exe" --gtest_filter='ZipFamilyDebianArchivesTest.*' \
    2>&1 | tee "$dir/test.log"
# What our packer encrypted, 7z reads with the password, and only with it.
7z x -p'pass word' -o"$dir/by7z" "$dir/ours-aes.zip" > /dev/null
[ "$(cat "$dir/by7z/secret.txt")" = "top secret" ] || { echo "7z read other bytes from ours-aes.zip"; exit 1; }
cmp "$dir/by7z/secret.txt" "$dir/tree/secret.txt"
[ "$(wc -c < "$dir/by7z/sub/big.txt")" = 300000 ] || { echo "7z unpacked another sub/big.txt"; exit 1; }
if 7z t -p'wrong' "$dir/ours-aes.zip" > /dev/null 2>&1; then
    echo "7z read ours-aes.zip with a wrong password"
    exit 1
fi
if grep -q '^\[  SKIPPED ' "$dir/test.log"; then
    echo "a test skipped although its archives were made"
    exit 1
fi
