#!/usr/bin/env bash
# Runs every test of a build headless, under French regional settings.
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
export LC_ALL=fr_FR.UTF-8
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
