#!/usr/bin/env bash
# Runs MainWindowArchiveCopyGui.F5ExtractsFromAndPacksIntoAZipPanel under Wine, keeping the zip it
# packed into; then Debian's unzip tests every entry and finds the new one byte for byte.
set -euo pipefail
wine_run=$1
test_exe=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
RAVLEN_KEEP_PACKED_ZIP="Z:${dir//\//\\}\\packed.zip" "$wine_run" "$test_exe" \
    --gtest_filter=MainWindowArchiveCopyGui.F5ExtractsFromAndPacksIntoAZipPanel > "$dir/test.log" 2>&1 ||
    { cat "$dir/test.log"; exit 1; }
unzip -tq "$dir/packed.zip"
[ "$(unzip -p "$dir/packed.zip" new.txt)" = "packed by F5" ] || { echo "new.txt differs"; exit 1; }
[ "$(unzip -p "$dir/packed.zip" a/x.txt)" = "first x" ] || { echo "a/x.txt differs"; exit 1; }
# The same through our console archiver: its archive is a zip too.
RAVLEN_KEEP_PACKED_ZIP="Z:${dir//\//\\}\\packed.tza" "$wine_run" "$test_exe" \
    --gtest_filter=MainWindowArchiveCopyGui.F5ExtractsFromAndPacksIntoAnExternalArchiverPanel > "$dir/test2.log" 2>&1 ||
    { cat "$dir/test2.log"; exit 1; }
unzip -tq "$dir/packed.tza"
# grep -q would end the pipe early, and pipefail then takes unzip's broken pipe for a miss.
unzip -l "$dir/packed.tza" | grep ' new.txt$' >/dev/null || { echo "unzip -l lists no new.txt"; exit 1; }
[ "$(unzip -p "$dir/packed.tza" new.txt)" = "packed by F5" ] || { echo "new.txt differs in packed.tza"; exit 1; }
echo "unzip accepts the zip F5 packed into, through the packer and through the archiver."
