#!/usr/bin/env python3
"""Writes an asset bundle for the benchmarks: a copy of ASSETS with its
config.yaml pointing dataUrl at a generated catalogue of N entries, each with
one of the shipped pictures (cycled), as bench_catalogue generates them.
Usage: make_catalogue.py ASSETS OUT_DIR N"""
import json
import os
import re
import shutil
import sys

assets, out, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
words = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel",
         "india", "juliett", "kilo", "lima", "mike", "november", "oscar", "papa"]
sections = ["Demos", "Graphical", "Runtimes", "Industrial", "Networking", "Monitoring", "Media", "Tools"]
subsections = ["Basics", "Advanced", "Extras"]
licences = ["MIT", "Apache-2.0", "BSD-3-Clause", "GPL-2.0-only", "MPL-2.0", "Proprietary"]
archs = ["arm64", "armhf", "amd64"]

with open(os.path.join(assets, "data.json"), encoding="utf-8") as f:
    pictures = [e["picture"] for e in json.load(f).values() if e.get("picture")]

doc = {}
for i in range(count):
    name = f"{words[i % 16]}-{words[(i // 16) % 16]}-{i}"
    arch, records = [], {}
    for a in range(3):
        if (i + a) % 4 == 3:
            continue
        arch.append(archs[a])
        records[archs[a]] = {"public": (i + a) % 3 != 0, "size": 1000000 + i * 1000 + a,
                             "versions": ["1.0", "1.1"], "additionalterms": {},
                             "sources": "https://sources.corvane.example/" + name}
    section = [{"name": sections[i % 8], "icon": "star", "subsection": subsections[i % 3], "subicon": "lan"}]
    if i % 5 == 0:
        section.append({"name": sections[(i + 3) % 8], "icon": "build"})
    doc[name] = {
        "arch": arch,
        "summary": "A generated container for the benchmark",
        "description": "Line one of the description.\\\\nLine two, with an address http://<ip>:8080.",
        "picture": pictures[i % len(pictures)] if pictures else None,
        "dependencies.mandatory": [], "dependencies.recommended": [],
        "categories": ["bench", words[i % 16]], "conflicts": [], "section": section,
        "license": licences[i % 6], "capabilities": ["display"], "versions": ["1.0", "1.1"],
        "arch.specific": records, "created_at": "2024-05-01T10:00:00Z",
    }

bundle = os.path.join(out, "assets")
shutil.rmtree(bundle, ignore_errors=True)
shutil.copytree(assets, bundle)
catalogue = os.path.join(out, "catalogue.json")
with open(catalogue, "w", encoding="utf-8") as f:
    json.dump(doc, f, separators=(",", ":"))
config = os.path.join(bundle, "config.yaml")
with open(config, encoding="utf-8") as f:
    text = f.read()
text = re.sub(r"(?m)^dataUrl:.*$", "dataUrl: " + os.path.abspath(catalogue), text)
with open(config, "w", encoding="utf-8") as f:
    f.write(text)
