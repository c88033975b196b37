#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows what a screen reader meets in the program: runs it on an X display and a
# D-Bus session of its own, with its accessibility bridge on, and prints the AT-SPI
# tree of its windows (scripts/atspi-tree.py). Nothing of the desktop is touched.
#   scripts/atspi-tree.sh [BUILD [--showing]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-build}")/src/app/valdorane
mode=${2:-}
[[ -x $program ]] || { echo "no program at $program: build it first" >&2; exit 1; }

# A free display, chosen by the server itself.
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 2>/dev/null & echo "pid $!")
read -r _ xvfb <&3
read -r display <&3
trap 'kill "$xvfb" 2>/dev/null' EXIT

# The inner script takes its values as arguments, hence the single quotes.
# shellcheck disable=SC2016
DISPLAY=:$display dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    sleep 1
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 LC_ALL=fr_FR.UTF-8 "$1" >/dev/null 2>&1 &
    program=$!
    sleep 3
    status=0
    /usr/bin/python3 "$2/scripts/atspi-tree.py" $3 "VALDORANE 2.0" || status=$?
    kill "$program"
    exit $status
' atspi-tree "$program" "$here" "$mode" 2> >(grep -v "Failed to set fd limit" >&2)
