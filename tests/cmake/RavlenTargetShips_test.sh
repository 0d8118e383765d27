#!/usr/bin/env bash
# The target that builds ravlen.exe builds everything the program ships, as `scripts/run` builds it: a
# new tree beside the others (same depth, so the compiler cache serves its compiles) builds `ravlen`
# alone; its install, which fails on a shipped part that is missing, must find every part beside the
# program already.
#   RavlenTargetShips_test.sh <source-dir> <new-tree>
set -euo pipefail
source=$1
tree=$2
rm -rf "$tree"
trap 'rm -rf "$tree"' EXIT
"$source/scripts/deps" "$tree" >/dev/null
cmake -S "$source" -B "$tree" -G Ninja --toolchain "$source/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVLEN_WERROR=ON -DRAVLEN_TEST_SWITCHES=ON \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
cmake --build "$tree" --target ravlen -j 6 >/dev/null
cmake --install "$tree" --prefix "$tree/installed" >/dev/null
missing=0
shipped=0
while IFS= read -r -d '' part; do
    relative=${part#"$tree/installed/"}
    shipped=$((shipped + 1))
    [ -f "$tree/bin/$relative" ] || { echo "not built beside ravlen.exe: $relative"; missing=1; }
done < <(find "$tree/installed" -type f -print0)
for part in ravlen.exe plugins/wcx/zip/zip.wcx64 default/multiarc.ini lua5.1.dll libpcre2-8.dll; do
    [ -f "$tree/installed/$part" ] || { echo "not shipped: $part"; missing=1; }
done
[ "$shipped" -gt 10 ] || { echo "only $shipped parts shipped"; missing=1; }
exit $missing
