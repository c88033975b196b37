#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints what assistive technology sees of a running application through AT-SPI:
# each object's role, name, description, text, main states and relations, indented
# by depth. With --showing, only what is on screen.
#   atspi-tree.py [--showing] APPLICATION-NAME
import sys
import time

import pyatspi

STATES = (
    (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_FOCUSABLE, "focusable"),
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_EDITABLE, "editable"),
    (pyatspi.STATE_READ_ONLY, "read-only"),
    (pyatspi.STATE_SHOWING, "showing"),
)


def describe(accessible):
    states = accessible.getState().getStates()
    flags = ",".join(name for state, name in STATES if state in states)
    relations = []
    for relation in accessible.getRelationSet():
        targets = [relation.getTarget(i).name for i in range(relation.getNTargets())]
        relations.append("%s %s" % (pyatspi.relationToString(relation.getRelationType()), targets))
    try:
        text = accessible.queryText().getText(0, -1)
    except NotImplementedError:
        text = ""
    line = "%s «%s»" % (accessible.getRoleName(), accessible.name)
    if accessible.description:
        line += " desc «%s»" % accessible.description
    if text:
        line += " text «%s»" % text
    return line + " [%s]" % flags + "".join(" " + r for r in relations)


def walk(accessible, depth, showing_only):
    if showing_only and depth > 1 and pyatspi.STATE_SHOWING not in accessible.getState().getStates():
        return
    print("  " * depth + describe(accessible))
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, showing_only)


def main():
    arguments = sys.argv[1:]
    showing_only = "--showing" in arguments
    names = [a for a in arguments if a != "--showing"]
    if len(names) != 1:
        sys.exit("usage: atspi-tree.py [--showing] APPLICATION-NAME")
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(50):
        applications = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
        applications = [a for a in applications if a is not None and a.name == names[0]]
        if applications:
            break
        time.sleep(0.2)
    else:
        sys.exit("no application named %s on the accessibility bus" % names[0])
    for application in applications:
        walk(application, 0, showing_only)


main()
