#!/usr/bin/env python3
"""Fails on every QML lint warning except the ones Qt 6.4's linter cannot get right.

Reads the JSON that the corvane_screens_qmllint_json target writes. Left out:
- an id of the same file used inside a delegate or a deferred property: 6.4's
  linter treats every component boundary as opaque (it cannot know the
  delegate's context), though the QML engine resolves the id;
- an id given to an object inside a deferred property (contentItem,
  background): we do it on purpose, the object is made at once either way;
- members of the dynamic configuration map (AppConfig is a property map
  whose keys are the launch configuration's fields) and the JavaScript
  methods of lists and maps, which 6.4's linter looks up on the C++ type;
- QtQuick's `StandardKey` enumeration and the window's `locale` (QLocale):
  6.4's type descriptions do not declare them.
Everything else (an unknown name, type, import or property) fails the run.
"""
import json
import re
import sys

LINTER_UNKNOWN_NAMES = {"StandardKey"}
DYNAMIC_TYPES = {"corvane::AppConfigMap", "QStringList", "QVariantList", "QVariantMap", "void*"}


def ids_of(text):
    return set(re.findall(r"^\s*id:\s*([A-Za-z_]\w*)", text, re.MULTILINE))


def tolerated(warning, text, ids):
    message = warning["message"]
    if message == "Unqualified access":
        start = warning["charOffset"]
        name = text[start:start + warning["length"]]
        return name in ids or name in LINTER_UNKNOWN_NAMES
    if message.startswith("Cannot defer property assignment"):
        return True
    found = re.match(r'Property "\w+" not found on type "([^"]+)"', message)
    if found and found.group(1) in DYNAMIC_TYPES:
        return True
    if message.startswith("Type is a list. You cannot access"):
        return True
    if message.startswith('No type found for property "locale"'):
        return True
    return False


def main(path):
    with open(path, encoding="utf-8") as handle:
        report = json.load(handle)
    failures = 0
    tolerated_count = 0
    for entry in report["files"]:
        with open(entry["filename"], encoding="utf-8") as source:
            text = source.read()
        ids = ids_of(text)
        for warning in entry["warnings"]:
            if warning["type"] != "warning":
                continue
            if tolerated(warning, text, ids):
                tolerated_count += 1
                continue
            failures += 1
            print(f'{entry["filename"]}:{warning["line"]}:{warning["column"]}: {warning["message"]}')
    print(f"qmllint: {failures} warnings, {tolerated_count} known limits of the 6.4 linter left out")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
