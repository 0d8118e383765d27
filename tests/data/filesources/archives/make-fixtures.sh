#!/usr/bin/env bash
# Makes the archives our packer is checked against, with Debian's zip and GNU tar, and the listings
# those tools give of them (zipinfo, tar -tv). Run from this folder; the results are committed.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(pwd)
export TZ=UTC LC_ALL=C.UTF-8
cd "$work"
mkdir -p folder/inner
printf 'stored bytes\n' > stored.txt
head -c 20000 /dev/zero | tr '\0' 'a' > deflated.txt
: > empty.txt
printf 'inner file\n' > folder/inner/note.txt
printf 'umlaut\n' > "grüße.txt"
touch -d '2024-03-05 06:07:08' stored.txt deflated.txt empty.txt folder/inner/note.txt "grüße.txt" folder/inner folder
rm -f "$here/debian.zip"
zip -X -0 "$here/debian.zip" stored.txt >/dev/null
zip -X -9 "$here/debian.zip" deflated.txt empty.txt "grüße.txt" >/dev/null
zip -X -r "$here/debian.zip" folder >/dev/null
(cd "$here" && zipinfo -l debian.zip > debian.zip.zipinfo)

long=$(printf 'd%.0s' $(seq 1 60))/$(printf 'n%.0s' $(seq 1 85)).txt # 150 bytes
mkdir -p "$(dirname "$long")"
printf 'long name\n' > "$long"
touch -d '2024-03-05 06:07:08' "$long" "$(dirname "$long")"
tar --format=gnu --owner=0 --group=0 --numeric-owner -cf "$here/debian.tar" stored.txt "$(dirname "$long")"
(cd "$here" && tar -tvf debian.tar > debian.tar.list)

# The same tar through every other compressor the packer reads, and one text file through each.
(cd "$here" && bzip2 -9 -k -c debian.tar > debian.tar.bz2 && xz -k -c debian.tar > debian.txz &&
    zstd -q -c debian.tar > debian.tar.zst && lzma -k -c debian.tar > debian.tlz && gzip -n -9 -c debian.tar > debian.tgz)
printf 'one compressed file\n' > note.txt
for tool in "bzip2 bz2" "xz xz" "zstd zst" "lzma lzma"; do
    set -- $tool
    $1 -q -c note.txt > "$here/note.txt.$2"
done

# Zip64: zip's own forced form, and every field in its Zip64 form (written by hand, checked by unzip).
(cd "$work" && printf 'zip64 data\n' > big.txt && touch -d '2024-03-05 06:07:08' big.txt && rm -f z64.zip &&
    zip -X -fz -q z64.zip big.txt && cp z64.zip "$here/zip64-by-zip.zip")
python3 - "$here/zip64-fields.zip" <<'PY'
import struct, sys, zlib
data = b'zip64 fields everywhere\n'
name = b'z64/inner.txt'
crc = zlib.crc32(data)
local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 45, 0, 0, 0x3065, 0x5865, crc, 0xFFFFFFFF, 0xFFFFFFFF, len(name), 20) \
    + name + struct.pack('<HHQQ', 1, 16, len(data), len(data)) + data
extra = struct.pack('<HHQQQ', 1, 24, len(data), len(data), 0)
central = struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, (3 << 8) | 45, 45, 0, 0, 0x3065, 0x5865, crc, 0xFFFFFFFF,
                      0xFFFFFFFF, len(name), len(extra), 0, 0, 0, 0o100644 << 16, 0xFFFFFFFF) + name + extra
end64 = len(local) + len(central)
tail = struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, 45, 45, 0, 0, 1, 1, len(central), len(local)) \
    + struct.pack('<IIQI', 0x07064b50, 0, end64, 1) \
    + struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
open(sys.argv[1], 'wb').write(local + central + tail)
PY

# "zipx" methods: bzip2 by zip itself, xz and zstd written by hand around the tools' output.
(cd "$work" && rm -f m.zip && zip -X -q -Z bzip2 m.zip deflated.txt && cp m.zip "$here/methods-bzip2.zipx")
python3 - "$here/methods.zipx" "$work/deflated.txt" <<'PY'
import struct, subprocess, sys, zlib
data = open(sys.argv[2], 'rb').read()
local_all, central_all = b'', b''
for method, tool in ((95, ['xz', '-c']), (93, ['zstd', '-q', '-c'])):
    packed = subprocess.run(tool, input=data, capture_output=True, check=True).stdout
    name = ('method%d.txt' % method).encode()
    crc = zlib.crc32(data)
    offset = len(local_all)
    local_all += struct.pack('<IHHHHHIIIHH', 0x04034b50, 63, 0, method, 0x3065, 0x5865, crc, len(packed), len(data),
                             len(name), 0) + name + packed
    central_all += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, (3 << 8) | 63, 63, 0, method, 0x3065, 0x5865, crc,
                               len(packed), len(data), len(name), 0, 0, 0, 0, 0o100644 << 16, offset) + name
end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 2, 2, len(central_all), len(local_all), 0)
open(sys.argv[1], 'wb').write(local_all + central_all + end)
PY

# Folders only implied by the names (zip -D writes no folder entries), beside one written folder.
(cd "$work" && mkdir -p implied/a/b implied/dir && cd implied && printf 'c text\n' > a/b/c.txt &&
    printf 'd text\n' > a/d.txt && touch -d '2024-03-05 06:07:08' a/b/c.txt a/d.txt dir &&
    rm -f "$here/implied.zip" && zip -X -D -q "$here/implied.zip" a/b/c.txt a/d.txt && zip -X -q "$here/implied.zip" dir)

# Extracting: folders with times, one name twice in two folders, and an
# archive with a single top-level folder.
(cd "$work" && mkdir -p x/dir/sub x/a x/b x/top && cd x &&
    printf 'f in sub\n' > dir/sub/f.txt && printf 'g\n' > dir/g.txt && printf 'first x\n' > a/x.txt &&
    printf 'second x\n' > b/x.txt && printf 'read me\n' > readme.txt &&
    printf 'one\n' > top/one.txt && printf 'two\n' > top/two.txt &&
    touch -d '2024-03-05 06:07:08' dir/sub/f.txt dir/g.txt a/x.txt b/x.txt readme.txt top/*.txt &&
    touch -d '2021-02-03 04:05:06' dir/sub dir a b top &&
    rm -f "$here/extract.zip" "$here/onetop.zip" &&
    zip -X -q -r "$here/extract.zip" dir a b readme.txt && zip -X -q -r "$here/onetop.zip" top)
