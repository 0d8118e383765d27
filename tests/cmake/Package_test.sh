#!/usr/bin/env bash
# What scripts/package makes: a folder of exactly what the program needs, its zip, and the debug file
# beside them, not in them; the folder copied alone into a fresh Wine prefix's C:\Program Files runs
# from there (ShippedPackageGui_check.cpp drives it).
#   Package_test.sh <source-dir> <build-dir> <work-dir>
set -euo pipefail
source=$1
build=$2
work=$3
rm -rf "$work"
mkdir -p "$work/files" "$work/cfg"
export RAVLEN_WINEPREFIX=$work/prefix
# The prefix the wine-run of a window test uses: its display's copy of the fresh prefix.
prefix=$RAVLEN_WINEPREFIX
if [ -n "${CTEST_RESOURCE_GROUP_0_DISPLAY:-}" ]; then
    display_id=${CTEST_RESOURCE_GROUP_0_DISPLAY#id:}
    display_id=${display_id%%,*}
    [[ $display_id =~ ^p([0-9]+) ]] && prefix=$RAVLEN_WINEPREFIX-${BASH_REMATCH[1]}
fi
cleanup() {
    for p in "$prefix" "$RAVLEN_WINEPREFIX"; do
        [ -d "$p" ] && WINEPREFIX=$p wineserver -k >/dev/null 2>&1 || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package: $*" >&2; exit 1; }

folder=$("$source/scripts/package" "$build" "$work/out" | tail -n 1)
name=$(basename "$folder")
[[ $name =~ ^ravlen-[0-9]+\.[0-9]+\.[0-9]+-win64$ ]] || fail "the folder is not named with the version: $name"
[ -f "$work/out/$name.debug" ] || fail "no $name.debug beside the folder"
[ ! -e "$folder/ravlen.debug" ] || fail "ravlen.debug is inside the folder"
[ -f "$work/out/$name.zip" ] || fail "no zip"
listed=$(unzip -Z1 "$work/out/$name.zip" | grep -v '/$' | sort)
[ "$listed" = "$(cd "$work/out" && find "$name" -type f | sort)" ] || fail "the zip holds other files than the folder"
! grep -Eiq 'test|fake|demo|\.debug$' <<<"$listed" || fail "test parts in the package: $(grep -Ei 'test|fake|demo|\.debug$' <<<"$listed")"
for part in ravlen.exe plugins/wcx/zip/zip.wcx64 default/multiarc.ini highlighters/highlighters.json lua5.1.dll \
    libpcre2-8.dll licenses/pcre2.txt licenses/lexilla.txt; do
    [ -f "$folder/$part" ] || fail "not in the package: $part"
done

# The first run makes the fresh prefix; then the folder goes alone into its C:\Program Files.
"$source/scripts/wine-run" "$build/bin/package_check.exe" --gtest_list_tests >/dev/null
[ -d "$prefix/drive_c/Program Files" ] || fail "no C:\\Program Files in $prefix"
cp -r "$folder" "$prefix/drive_c/Program Files/"

printf 'int main() { return 0; }\n' >"$work/files/hello.cpp"
printf 'inside the zip\n' >"$work/inside.txt"
(cd "$work" && zip -q files/a.zip inside.txt)
printf '%s' '<?xml version="1.0"?><Velmora ConfigVersion="16"><Behaviours><OnlyOneAppInstance>False</OnlyOneAppInstance><ConfirmQuit>False</ConfirmQuit></Behaviours></Velmora>' >"$work/cfg/ravlen.xml"
RAVLEN_PACKAGE_PROGRAM="C:\\Program Files\\$name\\ravlen.exe" RAVLEN_PACKAGE_WORK="Z:${work//\//\\}" \
    "$source/scripts/wine-run" "$build/bin/package_check.exe"
