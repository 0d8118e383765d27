#!/usr/bin/env bash
# ravlen.exe over archives that Debian's tar, zip and 7z made here at test time, under Wine (the tests
# *ArchiveReadingProgramGui* and the suites derived from it, told where by
# RAVLEN_READ_ARCHIVES).
set -euo pipefail
wine_run=$1
test_exe=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
bash "$(dirname "$0")/make-debian-archives.sh" "$dir"
RAVLEN_READ_ARCHIVES="Z:${dir//\//\\}" "$wine_run" "$test_exe" \
    --gtest_filter='*ArchiveReadingProgramGui*:*ArchiveOpeningProgramGui*:*ArchiveRefusedProgramGui*:*ArchiveUnpackingProgramGui*:*ArchiveAddingProgramGui*' \
    2>&1 | tee "$dir/test.log"
if grep -q '^\[  SKIPPED ' "$dir/test.log"; then
    echo "a test skipped although its archives were made"
    exit 1
fi
