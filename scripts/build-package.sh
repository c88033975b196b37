#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package in a build folder of its own, configured for the
# package alone (prefix /usr, which the program's data folder is compiled for; no
# tests, no benchmarks), so it owes nothing to the normal build. A folder last
# configured from another copy of the tree is configured afresh.
#   scripts/build-package.sh [PACKAGE_BUILD]    the .deb lands in PACKAGE_BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$here/build-package}")

fresh=()
cache=$build/CMakeCache.txt
if [[ -f "$cache" ]] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$here" "$cache"; then
    echo "$build was configured from another tree: configuring it afresh"
    fresh=(--fresh)
fi
# The optimisation the tests run under, without the debug information the package
# strips anyway (a third less build time).
cmake "${fresh[@]}" -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_INSTALL_PREFIX=/usr \
    -DVALDORANE_TESTS=OFF -DVALDORANE_BENCHMARKS=OFF
cmake --build "$build" -j "${JOBS:-$(nproc)}"
# Only this build's package in the folder, whatever version an earlier one had.
rm -f "$build"/valdorane_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$build"
