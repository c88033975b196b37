#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming the files, when a C++ source differs from what .clang-format makes of it
# or does not say its licence in its first line.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
unformatted=()
unlicensed=()
for source in "${sources[@]}"; do
    clang-format --dry-run --Werror "$source" >/dev/null 2>&1 || unformatted+=("$source")
    head -1 "$source" | grep -qx '// SPDX-License-Identifier: GPL-3.0-or-later' || unlicensed+=("$source")
done
if ((${#unlicensed[@]})); then
    echo "These files lack '// SPDX-License-Identifier: GPL-3.0-or-later' as their first line:"
    printf '  %s\n' "${unlicensed[@]}"
    exit 1
fi
if ((${#unformatted[@]})); then
    echo "These files differ from .clang-format (clang-format -i FILE mends them):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "${#sources[@]} files licensed and as .clang-format wants them"
