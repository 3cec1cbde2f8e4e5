#!/usr/bin/env python3
"""Builds the launcher's icon-name table and its fonts.

Inputs:
  * Debian's fonts-material-design-icons-iconfont: MaterialIcons-Regular.ttf and
    its codepoint list (scss/_variables.scss);
  * the npm package material-icons (tools/fonts, `npm ci`): the Outlined, Round and
    Sharp fonts as WOFF and their shared codepoint list (css/_codepoints.scss).

Outputs:
  * assets/fonts/*.ttf: the four fonts as plain TrueType (WOFF 1 is only zlib-packed
    TrueType, so unpacking it needs nothing outside the standard library), their
    family renamed "Corvane <family>": Debian installs Material Icons system-wide
    (also as WOFF2, which FreeType unpacks at every start), and a system font of
    the same family could otherwise stand in for the shipped one;
  * src/utils/IconMapTable.inc: the sorted table {name, codepoint, style}.

A name enters the table only when its font really has a glyph at its codepoint,
so a name the font lacks takes the fallback instead of drawing a blank box.
Where a base name already ends in a style suffix ("insert_chart_outlined"), the
base icon keeps the name.

Usage: generate_iconmap.py [--source-dir DIR]   (defaults to the repository root)
"""

import argparse
import os
import re
import struct
import sys
import zlib

DEBIAN_TTF = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
DEBIAN_CODEPOINTS = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"
NPM_DIR = "tools/fonts/node_modules/material-icons"

# style enum name, name suffix, source WOFF in the npm package, output file
VARIANTS = [
    ("Outlined", "_outlined", "iconfont/material-icons-outlined.woff", "MaterialIconsOutlined-Regular.ttf"),
    ("Rounded", "_rounded", "iconfont/material-icons-round.woff", "MaterialIconsRound-Regular.ttf"),
    ("Sharp", "_sharp", "iconfont/material-icons-sharp.woff", "MaterialIconsSharp-Regular.ttf"),
]


def read_codepoints(path):
    pattern = re.compile(r'^\s*"([a-z0-9_]+)":\s*([0-9a-fA-F]+),?\s*$')
    names = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = pattern.match(line)
            if m:
                names[m.group(1)] = int(m.group(2), 16)
    if not names:
        sys.exit(f"no codepoints found in {path}")
    return names


def woff_tables(data):
    """The flavor and tables {tag: body} of a WOFF 1 font."""
    (signature, flavor, _length, num_tables, _reserved, _total, _major, _minor,
     _meta_off, _meta_len, _meta_orig, _priv_off, _priv_len) = struct.unpack(">4sIIHHIHHIIIII", data[:44])
    if signature != b"wOFF":
        raise ValueError("not a WOFF 1 file")
    tables = {}
    for i in range(num_tables):
        tag, offset, comp_len, orig_len, _checksum = struct.unpack(">4sIIII", data[44 + 20 * i: 64 + 20 * i])
        raw = data[offset: offset + comp_len]
        body = zlib.decompress(raw) if comp_len < orig_len else raw
        if len(body) != orig_len:
            raise ValueError(f"table {tag!r} has the wrong length")
        tables[tag] = body
    return flavor, tables


FAMILY_PREFIX = "Corvane "
# Family, full name, typographic family.
RENAMED_NAME_IDS = (1, 4, 16)


def sfnt_tables(ttf):
    num_tables = struct.unpack(">H", ttf[4:6])[0]
    tables = {}
    for i in range(num_tables):
        tag, _c, offset, length = struct.unpack(">4sIII", ttf[12 + 16 * i: 28 + 16 * i])
        tables[tag] = ttf[offset: offset + length]
    return tables


def table_checksum(body):
    padded = body + b"\0" * ((4 - len(body) % 4) % 4)
    return sum(struct.unpack(f">{len(padded) // 4}I", padded)) & 0xFFFFFFFF


def build_sfnt(flavor, tables):
    tags = sorted(tables)
    entry_selector = max(len(tags).bit_length() - 1, 0)
    search_range = (1 << entry_selector) * 16
    head = bytearray(tables[b"head"])
    head[8:12] = b"\0\0\0\0"  # checkSumAdjustment, set once the whole file is known
    tables = {**tables, b"head": bytes(head)}
    out = bytearray(struct.pack(">IHHHH", flavor, len(tags), search_range, entry_selector,
                                len(tags) * 16 - search_range))
    offset = 12 + 16 * len(tags)
    records, blobs = bytearray(), bytearray()
    head_at = 0
    for tag in tags:
        body = tables[tag]
        if tag == b"head":
            head_at = offset + len(blobs)
        records += struct.pack(">4sIII", tag, table_checksum(body), offset + len(blobs), len(body))
        blobs += body + b"\0" * ((4 - len(body) % 4) % 4)
    font = bytearray(out + records + blobs)
    adjustment = (0xB1B0AFBA - table_checksum(bytes(font))) & 0xFFFFFFFF
    font[head_at + 8: head_at + 12] = struct.pack(">I", adjustment)
    return bytes(font)


def renamed_font(flavor, tables, prefix=FAMILY_PREFIX):
    """The font, as TrueType, with `prefix` before its family, full and typographic family names."""
    name = tables[b"name"]
    fmt, count, storage = struct.unpack(">HHH", name[:6])
    if fmt != 0:
        raise ValueError("name table format 1 is not handled")
    records, strings = [], bytearray()
    for i in range(count):
        platform, encoding, language, name_id, length, offset = struct.unpack(
            ">HHHHHH", name[6 + 12 * i: 18 + 12 * i])
        text = name[storage + offset: storage + offset + length]
        if name_id in RENAMED_NAME_IDS:
            wide = platform in (0, 3)
            old = text.decode("utf-16-be" if wide else "latin-1")
            if not old.startswith(prefix):
                text = (prefix + old).encode("utf-16-be" if wide else "latin-1")
        records.append(struct.pack(">HHHHHH", platform, encoding, language, name_id, len(text), len(strings)))
        strings += text
    header = struct.pack(">HHH", 0, count, 6 + 12 * count)
    return build_sfnt(flavor, {**tables, b"name": header + b"".join(records) + bytes(strings)})


def cmap_codepoints(tables):
    cmap = tables.get(b"cmap")
    if cmap is None:
        raise ValueError("font without cmap")
    count = struct.unpack(">H", cmap[2:4])[0]
    points = set()
    for i in range(count):
        _platform, _encoding, sub = struct.unpack(">HHI", cmap[4 + 8 * i: 12 + 8 * i])
        fmt = struct.unpack(">H", cmap[sub: sub + 2])[0]
        if fmt == 4:
            seg_x2 = struct.unpack(">H", cmap[sub + 6: sub + 8])[0]
            ends = struct.unpack(f">{seg_x2 // 2}H", cmap[sub + 14: sub + 14 + seg_x2])
            starts_at = sub + 16 + seg_x2
            starts = struct.unpack(f">{seg_x2 // 2}H", cmap[starts_at: starts_at + seg_x2])
            deltas_at = starts_at + seg_x2
            deltas = struct.unpack(f">{seg_x2 // 2}h", cmap[deltas_at: deltas_at + seg_x2])
            ranges_at = deltas_at + seg_x2
            ranges = struct.unpack(f">{seg_x2 // 2}H", cmap[ranges_at: ranges_at + seg_x2])
            for k, (start, end) in enumerate(zip(starts, ends)):
                for cp in range(start, end + 1):
                    if cp == 0xFFFF:
                        continue
                    if ranges[k] == 0:
                        glyph = (cp + deltas[k]) & 0xFFFF
                    else:
                        at = ranges_at + 2 * k + ranges[k] + 2 * (cp - start)
                        glyph = struct.unpack(">H", cmap[at: at + 2])[0]
                        if glyph:
                            glyph = (glyph + deltas[k]) & 0xFFFF
                    if glyph:
                        points.add(cp)
        elif fmt == 12:
            groups = struct.unpack(">I", cmap[sub + 12: sub + 16])[0]
            for g in range(groups):
                start, end, first_glyph = struct.unpack(">III", cmap[sub + 16 + 12 * g: sub + 28 + 12 * g])
                for cp in range(start, end + 1):
                    if first_glyph + (cp - start):
                        points.add(cp)
    return points


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.source_dir)
    npm = os.path.join(root, NPM_DIR)
    if not os.path.isdir(npm):
        sys.exit(f"{npm} is missing: run `npm ci` in tools/fonts (scripts/setup.sh does)")
    fonts_dir = os.path.join(root, "assets", "fonts")
    os.makedirs(fonts_dir, exist_ok=True)

    entries = {}  # name -> (codepoint, style)

    with open(DEBIAN_TTF, "rb") as f:
        regular = f.read()
    regular_tables = sfnt_tables(regular)
    with open(os.path.join(fonts_dir, "MaterialIcons-Regular.ttf"), "wb") as f:
        f.write(renamed_font(struct.unpack(">I", regular[:4])[0], regular_tables))
    regular_points = cmap_codepoints(regular_tables)
    base = read_codepoints(DEBIAN_CODEPOINTS)
    missing = 0
    for name, cp in base.items():
        if cp in regular_points:
            entries[name] = (cp, "Regular")
        else:
            missing += 1
    print(f"Regular: {len(base) - missing} names ({missing} without a glyph)")

    shared = read_codepoints(os.path.join(npm, "css", "_codepoints.scss"))
    for style, suffix, woff, out_name in VARIANTS:
        with open(os.path.join(npm, woff), "rb") as f:
            flavor, tables = woff_tables(f.read())
        with open(os.path.join(fonts_dir, out_name), "wb") as f:
            f.write(renamed_font(flavor, tables))
        points = cmap_codepoints(tables)
        added = shadowed = absent = 0
        for name, cp in shared.items():
            key = name + suffix
            if cp not in points:
                absent += 1
            elif key in entries:
                shadowed += 1
            else:
                entries[key] = (cp, style)
                added += 1
        print(f"{style}: {added} names ({absent} without a glyph, {shadowed} taken by a base name)")

    if "question_answer_outlined" not in entries:
        sys.exit("the fallback question_answer_outlined is missing")

    out_path = os.path.join(root, "src", "utils", "IconMapTable.inc")
    with open(out_path, "w", encoding="ascii", newline="\n") as f:
        f.write("// Generated by tools/iconmap/generate_iconmap.py from the Material Icons fonts'\n")
        f.write("// codepoint lists. Do not edit: run the script again.\n")
        f.write("// clang-format off\n")
        for name in sorted(entries):  # byte order == UTF-16 order for these ASCII names
            cp, style = entries[name]
            f.write(f'{{"{name}", 0x{cp:04x}, IconStyle::{style}}},\n')
        f.write("// clang-format on\n")
    print(f"{len(entries)} names -> {os.path.relpath(out_path, root)}")


if __name__ == "__main__":
    main()
