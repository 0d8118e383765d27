#!/usr/bin/env bash
# Makes the archives the external-archiver tests list through our console archiver, with Debian's zip
# and gzip. Run from this folder; the results are committed.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(pwd)
export TZ=UTC LC_ALL=C.UTF-8
cd "$work"
# Masks over a folder: a text and a document side by side, folders only implied by the names.
mkdir -p masks/a/b && cd masks && printf 'c text\n' > a/b/c.txt && printf 'd doc\n' > a/b/d.doc &&
    printf 'e text\n' > a/e.txt && printf 'top\n' > top.txt &&
    touch -d '2024-03-05 06:07:08' a/b/c.txt a/b/d.doc a/e.txt top.txt &&
    rm -f "$here/masks.zip" && zip -X -D -q "$here/masks.zip" a/b/c.txt a/b/d.doc a/e.txt top.txt
cd "$work"
# One compressed file, shown as one entry without a listing.
printf 'data bytes\n' > data && touch -d '2024-03-05 06:07:08' data && gzip -n -c data > "$here/data.gz"
