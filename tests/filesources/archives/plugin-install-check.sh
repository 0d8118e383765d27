#!/usr/bin/env bash
# Debian's zip packs our zip packer library with its installation file; the test
# PluginInstallTest.ARealZipOfOurPackerInstallsItAndAddsItsExtensions installs it from that zip
# under Wine, extracting through the packer itself.
set -euo pipefail
wine_run=$1
test_exe=$2
library=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$library" "$dir/ourzip.wcx64"
printf '[PluginInstall]\r\nDescription=Our zip packer\r\nType=wcx\r\nFile=ourzip.wcx64\r\nDefaultDir=ourzip\r\nDefaultExtension=tgz,tar\r\n' \
    > "$dir/pluginst.inf"
(cd "$dir" && zip -q -X plugin.zip pluginst.inf ourzip.wcx64)
RAVLEN_PLUGIN_ZIP="Z:${dir//\//\\}\\plugin.zip" "$wine_run" "$test_exe" \
    --gtest_filter=PluginInstallTest.ARealZipOfOurPackerInstallsItAndAddsItsExtensions > "$dir/test.log" 2>&1 ||
    { cat "$dir/test.log"; exit 1; }
grep -q '\[  PASSED  \] 1 test' "$dir/test.log" || { cat "$dir/test.log"; exit 1; }
echo "A zip of our packer installs through our packer."
