#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of debian-packages.txt that are missing, the French
# locale the tests run under, and the FHIR validators and test server the tests
# check the saved and sent records with (npm, into scripts/fhir-validator/node_modules).
# Safe to run again: it does nothing when all is there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mapfile -t wanted < <(grep -v '^\s*#' "$here/debian-packages.txt" | sed 's/\s.*//' | grep -v '^$')

# What installed packages provide counts as there: a Node.js that brings its own
# npm provides npm, and installing Debian's beside it would conflict.
provided=" $(dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null | grep '^install ok installed|' |
    cut -d'|' -f2 | tr ',' '\n' | sed 's/(.*//; s/ //g' | tr '\n' ' ') "

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" || "$provided" == *" $package "* ]] || missing+=("$package")
done

as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
    echo "Generating the fr_FR.UTF-8 locale"
    as_root sed -i 's/^# *\(fr_FR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen
fi

# Installed again as soon as one package pinned in its package.json is missing or at another version.
validator="$here/scripts/fhir-validator"
if ! node -e '
    const folder = process.argv[1];
    for (const [name, version] of Object.entries(require(`${folder}/package.json`).dependencies)) {
        let installed;
        try {
            installed = require(`${folder}/node_modules/${name}/package.json`).version;
        } catch (error) {
            process.exit(1);
        }
        if (installed !== version)
            process.exit(1);
    }' "$validator" 2>/dev/null; then
    echo "Installing the FHIR validators and test server into $validator/node_modules"
    npm install --prefix "$validator" --no-audit --no-fund --no-package-lock --omit=dev
fi
