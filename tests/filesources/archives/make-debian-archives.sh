#!/usr/bin/env bash
# Archives as users make them with Debian's tar, zip and 7z, made into the folder $1 (which must
# exist): the packer's tests (debian-archives-check.sh) and the program's (archive-reading-check.sh)
# read the same ones.
set -euo pipefail
dir=$1
export LC_ALL=C.UTF-8 TZ=UTC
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
# A plain tar.
tar cf "$dir/plain.tar" -C "$dir/tree" secret.txt sub
# A 7z archive: no packer of ours reads it.
(cd "$dir/tree" && 7z a -t7z "$dir/seven.7z" secret.txt sub > /dev/null)
