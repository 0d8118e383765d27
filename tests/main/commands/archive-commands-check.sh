#!/usr/bin/env bash
# ravlen.exe packs two files with Alt+F5 under Wine (the test
# ArchiveCommandsProgramGui.AltF5PacksIntoTheOtherPanelAltF9UnpacksAndAltShiftF9Tests, told where to
# keep the archive by RAVLEN_PACK_CHECK_DIR); then Debian's unzip tests it and extracts the very bytes.
set -euo pipefail
wine_run=$1
test_exe=$2
export LC_ALL=C.UTF-8
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
RAVLEN_PACK_CHECK_DIR="Z:${dir//\//\\}" "$wine_run" "$test_exe" \
    --gtest_filter=ArchiveCommandsProgramGui.AltF5PacksIntoTheOtherPanelAltF9UnpacksAndAltShiftF9Tests \
    > "$dir/test.log" 2>&1 || { cat "$dir/test.log"; exit 1; }
grep -q "\[  PASSED  \] 1 test" "$dir/test.log" || { cat "$dir/test.log"; echo "the test did not run"; exit 1; }
unzip -t "$dir/alt-f5.zip"
mkdir "$dir/unzipped"
unzip -q "$dir/alt-f5.zip" -d "$dir/unzipped"
[ "$(cat "$dir/unzipped/alpha.txt")" = alpha ] && [ "$(cat "$dir/unzipped/beta.txt")" = beta ] ||
    { echo "unzip gave other bytes"; exit 1; }
echo "Debian's unzip reads what Alt+F5 packed."
