#!/usr/bin/env bash
# Archives as users make them with Debian's tar, zip and 7z, made here at test time, then read by our
# packer under Wine (the tests ZipFamilyDebianArchivesTest.*, told where by RAVLEN_DEBIAN_ARCHIVES).
set -euo pipefail
wine_run=$1
test_exe=$2
export LC_ALL=C.UTF-8 TZ=UTC
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/tree/sub"
printf 'top secret\n' > "$dir/tree/secret.txt"
printf 'inner\n' > "$dir/tree/sub/inner.txt"
# An odd second: the DOS time of a zip cannot hold it, Info-ZIP's extended time field can.
touch -d '2024-03-05 06:07:09' "$dir/tree/secret.txt"

# The most common way a tar is made: "./" first, every name below it.
tar czf "$dir/dot.tar.gz" -C "$dir/tree" .
# One name that would leave the target among safe ones (GNU tar keeps it only when told to).
tar cPf "$dir/unsafe.tar" -C "$dir/tree" --transform='s,^sub/inner.txt$,../escape.txt,' secret.txt sub/inner.txt
# Both kinds of zip encryption: Info-ZIP's traditional one and 7-Zip's WinZip AES-256.
(cd "$dir/tree" && zip -q -r -P 'pass word' "$dir/traditional.zip" secret.txt sub)
(cd "$dir/tree" && 7z a -tzip -mem=AES256 -p'pass word' "$dir/aes.zip" secret.txt sub > /dev/null)
(cd "$dir/tree" && zip -q "$dir/times.zip" secret.txt)
# Symbolic links to a file and to a folder, a hard link, and a link out of the archive's folder.
mkdir "$dir/links"
cp -a "$dir/tree/." "$dir/links/"
ln -s secret.txt "$dir/links/link.txt"
ln -s sub "$dir/links/linkdir"
ln -s ../../outside "$dir/links/sub/escape"
ln "$dir/links/secret.txt" "$dir/links/hard.txt"
tar cf "$dir/links.tar" -C "$dir/links" secret.txt sub link.txt linkdir hard.txt
# A zip cut short, as a broken download leaves it.
(cd "$dir/tree" && zip -q -r "$dir/whole.zip" secret.txt sub)
head -c 150 "$dir/whole.zip" > "$dir/truncated.zip"

RAVLEN_DEBIAN_ARCHIVES="Z:${dir//\//\\}" "$wine_run" "$test_exe" --gtest_filter='ZipFamilyDebianArchivesTest.*' \
    > "$dir/test.log" 2>&1 || { cat "$dir/test.log"; exit 1; }
grep -E '^\[  (PASSED|SKIPPED|FAILED) ' "$dir/test.log"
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
