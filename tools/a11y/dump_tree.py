#!/usr/bin/python3
# Lists the accessibility tree of the running launcher window, as a screen
# reader sees it. Run through tools/a11y/check.sh.
import sys
import pyatspi

def walk(node, depth, out):
    try:
        role = node.getRoleName()
        name = node.name or ""
        actions = []
        try:
            act = node.queryAction()
            actions = [act.getName(i) for i in range(act.nActions)]
        except NotImplementedError:
            pass
        out.append("%s%s %r %s" % ("  " * depth, role, name, ",".join(actions)))
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), depth + 1, out)
    except Exception as e:  # a node may vanish while we walk
        out.append("%s<gone: %s>" % ("  " * depth, e))

desktop = pyatspi.Registry.getDesktop(0)
lines = []
for app in desktop:
    if app is not None and "corvane" in (app.name or "").lower():
        walk(app, 0, lines)
print("\n".join(lines) if lines else "launcher not found on the accessibility bus")
