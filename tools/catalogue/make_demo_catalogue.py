#!/usr/bin/env python3
"""Writes the demo catalogue shipped as assets/data.json.

  make_demo_catalogue.py render   renders one small PNG per entry with qml-shot
                                  (needs build/dev/bin/qml-shot and xvfb-run)
  make_demo_catalogue.py build    writes assets/data.json from the entries below
                                  and the rendered pictures (gzip + Base64)

The names are generic on purpose; addresses live under .example hosts.
"""

import base64
import gzip
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PICTURES = os.path.join(ROOT, "build", "catalogue-pictures")
MIB = 1024 * 1024

SECTIONS = {
    # name: (icon, {subsection: subicon})
    "Demos": ("auto_awesome", {}),
    "Graphical": ("desktop_windows", {"Shells": "dashboard", "Browsers": "public"}),
    "Runtimes": ("code", {"Languages": "terminal", "Databases": "storage"}),
    "Industrial": ("precision_manufacturing", {"Fieldbus": "settings_input_component", "OPC & MQTT": "hub"}),
    "Networking": ("lan", {"VPN": "vpn_lock", "Services": "dns"}),
    "Monitoring": ("monitor_heart", {"Metrics": "insights", "Logging": "receipt_long"}),
}

COLOURS = {  # section: (background, accent) for the pictures
    "Demos": ("#001F63", "#FF00A3"),
    "Graphical": ("#0B2A4A", "#00A1BE"),
    "Runtimes": ("#1E2A1E", "#8BC34A"),
    "Industrial": ("#2E2412", "#EBC950"),
    "Networking": ("#102A33", "#4DD0E1"),
    "Monitoring": ("#2A1030", "#F06292"),
    None: ("#53565A", "#C8C9C7"),
}

TERMS = "https://licenses.corvane.example/terms/"
SOURCES = "https://sources.corvane.example/"


def section(name, sub=None):
    icon, subs = SECTIONS[name]
    ref = {"name": name, "icon": icon}
    if sub:
        ref["subsection"] = sub
        ref["subicon"] = subs[sub]
    return ref


def records(versions, sizes, public=None, terms=None, sources=None):
    """sizes: {arch: MiB}; public: {arch: bool} (missing = no "public" key)."""
    out = {}
    for arch, mib in sizes.items():
        rec = {}
        if public is not None and arch in public:
            rec["public"] = public[arch]
        rec["size"] = int(mib * MIB)
        rec["versions"] = versions
        rec["additionalterms"] = dict(terms or {})
        if sources:
            rec["sources"] = sources
        out[arch] = rec
    return out


ALL = ["arm64", "armhf", "amd64"]


def entry(summary, description, arch, sections, license, versions, sizes, public, *, icon, picture_section=None,
          mandatory=(), recommended=(), categories=(), conflicts=(), capabilities=(), terms=None, video=None,
          created_at=None, supersededby=None, extra=None, sources=True, title=None):
    e = {
        "arch": arch,
        "summary": summary,
        "description": description,
    }
    if video:
        e["video"] = video
    e["dependencies.mandatory"] = list(mandatory)
    e["dependencies.recommended"] = list(recommended)
    e["categories"] = list(categories)
    e["conflicts"] = list(conflicts)
    if sections is not None:
        e["section"] = sections
    if license:
        e["license"] = license
    e["capabilities"] = list(capabilities)
    e["versions"] = versions
    e["arch.specific"] = records(versions, sizes, public, terms, SOURCES + "{name}" if sources else None)
    if created_at:
        e["created_at"] = created_at
    if supersededby:
        e["supersededby"] = supersededby
    if extra:
        e.update(extra)
    e["_picture"] = {"icon": icon, "section": picture_section, "title": title}
    return e


def both(value):
    return {a: value for a in ALL}


CATALOGUE = {
    "kiosk-shell": entry(
        "Full-screen Wayland shell for one application",
        "A small Wayland compositor that shows one application full screen on every connected display."
        "\\\\nRotation, touch calibration and screen blanking are set in /etc/kiosk-shell.ini."
        "\\\\nOther graphical containers draw through it.",
        ALL, [section("Graphical", "Shells")], "MIT", ["2.4.1", "2.3.0"], {"arm64": 38.2, "armhf": 34.9, "amd64": 41.0},
        both(True), icon="dashboard", picture_section="Graphical", categories=["graphics", "wayland"],
        capabilities=["display", "gpu"], conflicts=["desk-compositor"], created_at="2025-03-04T09:30:00Z",
        extra={"isRunning": False, "doesExist": False}),
    "desk-compositor": entry(
        "Windowed desktop with a task bar",
        "A light desktop session with windows, a task bar and an on-screen keyboard, for devices "
        "on which several graphical applications share one screen.",
        ALL, [section("Graphical", "Shells")], "GPL-2.0-only", ["1.9.2"], {"arm64": 112.5, "armhf": 101.3, "amd64": 120.8},
        both(True), icon="desktop_windows", picture_section="Graphical", categories=["graphics", "desktop"],
        capabilities=["display", "gpu"], conflicts=["kiosk-shell"], recommended=["font-pack"],
        created_at="2024-11-18"),
    "panel-browser": entry(
        "Kiosk web browser for operator panels",
        "Shows one web page full screen, reloads it when the network returns and hides the pointer after "
        "a few seconds.\\\\nSet the start page on the device panel, for example http://<ip>:8080/hmi.",
        ["arm64", "amd64"], [section("Graphical", "Browsers")], "BSD-3-Clause", ["121.0.2", "118.4.0"],
        {"arm64": 182.4, "amd64": 196.7}, {"arm64": True, "amd64": True}, icon="public", picture_section="Graphical",
        mandatory=["kiosk-shell"], recommended=["font-pack"], categories=["graphics", "web"],
        capabilities=["display", "gpu"], terms={"Media codec terms": TERMS + "media-codecs.txt"},
        video="https://media.corvane.example/videos/panel-browser-tour.mp4", created_at="2025-06-12T14:00:00Z"),
    "lite-browser": entry(
        "Minimal browser for small screens (replaced)",
        "The earlier kiosk browser. It still runs on armhf devices but receives no new features; "
        "panel-browser replaces it.",
        ["armhf", "arm64"], [section("Graphical", "Browsers")], "BSD-3-Clause", ["3.2.7"],
        {"armhf": 64.0, "arm64": 68.3}, {"armhf": True, "arm64": True}, icon="web", picture_section="Graphical",
        mandatory=["kiosk-shell"], categories=["graphics", "web"], capabilities=["display"],
        supersededby=["panel-browser"], created_at="2022-05-02"),
    "font-pack": entry(
        "Extra fonts for graphical applications",
        "Latin, Greek, Cyrillic, Arabic, Hebrew and CJK fonts with hinting tuned for small panels.",
        ALL, None, "OFL-1.1", ["2024.10"], {"arm64": 48.0, "armhf": 48.0, "amd64": 48.0}, both(True),
        icon="font_download", categories=["fonts"], created_at="2024-10-01"),
    "script-runtime": entry(
        "Interpreter with the common scientific libraries",
        "A scripting runtime with packages for numerics, serial ports and HTTP. Mount your scripts at /app "
        "and set the entry point on the device panel.",
        ALL, [section("Runtimes", "Languages")], "Apache-2.0", ["3.12", "3.11", "3.10"],
        {"arm64": 152.6, "armhf": 139.2, "amd64": 160.4}, both(True), icon="terminal", picture_section="Runtimes",
        categories=["development", "scripting"], created_at="2025-01-20"),
    "wasm-runtime": entry(
        "Sandboxed runtime for WebAssembly modules",
        "Runs WebAssembly modules with a capability-based sandbox; modules reach files and the network only "
        "where the manifest allows it.",
        ["arm64", "amd64"], [section("Runtimes", "Languages")], "Apache-2.0", ["1.8.0"],
        {"arm64": 22.1, "amd64": 24.9}, {"arm64": True, "amd64": True}, icon="memory", picture_section="Runtimes",
        categories=["development", "sandbox"], created_at="2025-09-08"),
    "native-toolchain": entry(
        "Compiler, debugger and build tools",
        "C and C++ compilers, a debugger and build tools matched to the base image's libraries. The image is "
        "private: authenticate the device at the registry first.",
        ["arm64", "amd64"], [section("Runtimes", "Languages")], "GPL-3.0-or-later", ["14.2", "13.3"],
        {"arm64": 612.0, "amd64": 655.5}, {"arm64": False, "amd64": False}, icon="build", picture_section="Runtimes",
        categories=["development"], capabilities=[], recommended=["script-runtime"], created_at="2025-02-14"),
    "timeseries-db": entry(
        "Time-series database for sensor values",
        "Stores measurements with retention rules and down-sampling. The HTTP interface listens on "
        "http://<ip>:8086.",
        ALL, [section("Runtimes", "Databases"), section("Monitoring", "Metrics")], "MIT", ["2.7.4", "2.6.1"],
        {"arm64": 88.0, "armhf": 79.5, "amd64": 92.3}, both(True), icon="storage", picture_section="Runtimes",
        categories=["database", "metrics"], created_at="2024-12-05"),
    "kv-store": entry(
        "In-memory key-value store",
        "A fast key-value store with persistence to the data partition; used by several containers as a cache.",
        ALL, [section("Runtimes", "Databases")], "BSD-3-Clause", ["7.2.5"], {"arm64": 15.4, "armhf": 13.8, "amd64": 16.2},
        both(True), icon="key", picture_section="Runtimes", categories=["database", "cache"], created_at="2024-07-19"),
    "embedded-sql": entry(
        "Small SQL server for local applications",
        "A relational database server sized for devices: one process, write-ahead logging, nightly backups to "
        "removable storage.",
        ["arm64", "amd64"], [section("Runtimes", "Databases")], "LGPL-2.1-only", ["11.4", "10.11"],
        {"arm64": 96.7, "amd64": 101.2}, {"arm64": True, "amd64": False}, icon="table_chart",
        picture_section="Runtimes", categories=["database"], conflicts=["kv-store-cluster"],
        created_at="2025-04-28"),
    "modbus-gateway": entry(
        "Modbus RTU and TCP gateway",
        "Reads Modbus RTU devices on the serial ports and offers them as Modbus TCP on port 502; register maps "
        "are written in YAML.\\\\nThe configuration page is at http://<ip>:8502.",
        ALL, [section("Industrial", "Fieldbus")], "Apache-2.0", ["4.1.0", "4.0.3"],
        {"arm64": 12.6, "armhf": 11.1, "amd64": 13.0}, both(True), icon="settings_input_component",
        picture_section="Industrial", categories=["industrial", "modbus"], capabilities=["serial"],
        created_at="2024-09-09"),
    "canbus-tools": entry(
        "CAN bus capture, replay and decoding",
        "Command-line and web tools for CAN and CAN FD: capture to files, replay, and decode with signal "
        "databases.",
        ["arm64", "armhf"], [section("Industrial", "Fieldbus")], "GPL-2.0-only", ["2.3.1"],
        {"arm64": 9.8, "armhf": 8.7}, {"arm64": True, "armhf": True}, icon="cable", picture_section="Industrial",
        categories=["industrial", "can"], capabilities=["can"], created_at="2024-06-03"),
    "fieldbus-bridge": entry(
        "Bridges fieldbus values to MQTT topics",
        "Publishes values read from Modbus, CAN and digital inputs as MQTT topics, and writes commands back. "
        "Mappings are edited at http://<ip>:8090.",
        ALL, [section("Industrial", "Fieldbus"), section("Industrial", "OPC & MQTT")], "MPL-2.0", ["1.0.0"],
        {"arm64": 28.4, "armhf": 26.0, "amd64": 29.9}, {"arm64": True, "armhf": True, "amd64": False},
        icon="device_hub", picture_section="Industrial", mandatory=["modbus-gateway", "mqtt-bridge"],
        categories=["industrial", "mqtt"], capabilities=["serial"], created_at="2026-11-24T08:00:00Z"),
    "opcua-server": entry(
        "OPC UA server with a configurable address space",
        "Offers process values through OPC UA with user and certificate authentication. The image is private; "
        "its stack carries additional terms.\\\\nQuestions about the terms: licensing@corvane.example.",
        ["arm64", "amd64"], [section("Industrial", "OPC & MQTT")], "Proprietary", ["3.5.2", "3.4.0"],
        {"arm64": 57.3, "amd64": 61.8}, {"arm64": False, "amd64": False}, icon="hub", picture_section="Industrial",
        categories=["industrial", "opc-ua"], terms={"Protocol stack licence": TERMS + "opcua-stack.txt",
                                                     "Support terms": TERMS + "support.txt"},
        created_at="2025-05-06", sources=False),
    "mqtt-bridge": entry(
        "Forwards device topics to a remote broker",
        "Connects the device's broker to a remote broker over TLS and forwards chosen topics in both directions, "
        "buffering while the link is down.",
        ALL, [section("Industrial", "OPC & MQTT"), section("Networking", "Services")], "EPL-2.0", ["2.0.18"],
        {"arm64": 6.2, "armhf": 5.8, "amd64": 6.5}, both(True), icon="swap_horiz", picture_section="Industrial",
        categories=["mqtt", "networking"], created_at="2024-08-22"),
    "secure-tunnel": entry(
        "Site-to-site VPN tunnel",
        "A kernel-based VPN endpoint with keys kept in the device's secure storage; peers are set on the device "
        "panel.",
        ALL, [section("Networking", "VPN")], "GPL-2.0-only", ["1.0.20"], {"arm64": 4.1, "armhf": 3.9, "amd64": 4.4},
        both(True), icon="vpn_lock", picture_section="Networking", categories=["networking", "vpn"],
        capabilities=["net-admin"], conflicts=["vpn-client"], created_at="2024-04-15"),
    "vpn-client": entry(
        "TLS VPN client for remote service access",
        "Connects to a company VPN with certificates or one-time passwords so that service staff reach the device.",
        ALL, [section("Networking", "VPN")], "GPL-2.0-only", ["2.6.12"], {"arm64": 7.7, "armhf": 7.1, "amd64": 8.0},
        both(True), icon="vpn_key", picture_section="Networking", categories=["networking", "vpn"],
        capabilities=["net-admin"], conflicts=["secure-tunnel"], created_at="2024-03-11"),
    "dhcp-server": entry(
        "DHCP and DNS for a machine network",
        "Hands out addresses on a secondary interface and answers local names, so that machines behind the "
        "device need no other infrastructure.",
        ALL, [section("Networking", "Services")], "GPL-2.0-only", ["2.90"], {"arm64": 3.2, "armhf": 3.0, "amd64": 3.4},
        both(True), icon="router", picture_section="Networking", categories=["networking"],
        capabilities=["net-admin"], created_at="2023-12-01"),
    "reverse-proxy": entry(
        "HTTPS reverse proxy with automatic certificates",
        "Puts the web interfaces of other containers behind one HTTPS address with a local certificate "
        "authority.\\\\nThe overview page is https://<ip>/.",
        ALL, [section("Networking", "Services")], "Apache-2.0", ["2.8.4", "2.7.6"],
        {"arm64": 18.5, "armhf": 17.2, "amd64": 19.6}, both(True), icon="dns", picture_section="Networking",
        categories=["networking", "web"], recommended=["dhcp-server"], created_at="2025-07-30"),
    "remote-access": entry(
        "Browser-based remote desktop and shell",
        "Reach the device's screen and a shell from a browser, through the reverse proxy.",
        ["arm64", "amd64"], [section("Networking", "Services")], "Apache-2.0", ["1.5.5"],
        {"arm64": 73.0, "amd64": 77.4}, {"arm64": False, "amd64": True}, icon="settings_remote",
        picture_section="Networking", mandatory=["reverse-proxy"], categories=["networking", "remote"],
        capabilities=["display"], created_at="2025-10-02"),
    "metrics-agent": entry(
        "Collects system and container metrics",
        "Reads CPU, memory, temperature, disk and network figures of the device and its containers and writes "
        "them to the time-series database.",
        ALL, [section("Monitoring", "Metrics")], "MIT", ["1.32.0"], {"arm64": 31.0, "armhf": 28.6, "amd64": 32.8},
        both(True), icon="insights", picture_section="Monitoring", recommended=["timeseries-db"],
        categories=["monitoring", "metrics"], created_at="2025-08-19"),
    "metrics-dashboard": entry(
        "Dashboards and alerts in the browser",
        "Graphs of the collected metrics with ready-made device dashboards; open http://<ip>:3000 and sign in "
        "as admin.",
        ["arm64", "amd64"], [section("Monitoring", "Metrics")], "AGPL-3.0-only", ["11.3.0", "10.4.2"],
        {"arm64": 128.9, "amd64": 135.2}, {"arm64": True, "amd64": True}, icon="show_chart",
        picture_section="Monitoring", mandatory=["metrics-agent", "timeseries-db"], recommended=["reverse-proxy"],
        categories=["monitoring", "dashboards"], video="https://media.corvane.example/videos/dashboards.mp4",
        created_at="2025-11-03"),
    "alert-relay": entry(
        "Sends alerts by e-mail, chat and SMS",
        "Evaluates alert rules on the collected metrics and logs and notifies by e-mail, chat webhooks or an SMS "
        "modem.",
        ALL, [section("Monitoring", "Metrics"), section("Monitoring", "Logging")], "Apache-2.0", ["0.9.0"],
        {"arm64": 14.2, "armhf": 13.5, "amd64": 15.0}, {"arm64": True, "armhf": False, "amd64": True},
        icon="notifications_active", picture_section="Monitoring", recommended=["metrics-agent"],
        categories=["monitoring", "alerts"], created_at="2026-10-20T10:00:00Z"),
    "log-shipper": entry(
        "Forwards logs to a central server",
        "Collects the journal and container logs, filters them and forwards them over TLS, buffering on disk "
        "while offline.",
        ALL, [section("Monitoring", "Logging")], "Apache-2.0", ["3.1.9"], {"arm64": 24.3, "armhf": 22.0, "amd64": 25.1},
        both(True), icon="receipt_long", picture_section="Monitoring", categories=["monitoring", "logging"],
        created_at="2024-05-27"),
    "log-viewer": entry(
        "Searches the device's logs in the browser",
        "A small web page at http://<ip>:9080 that searches and follows the journal and the container logs.",
        ALL, [section("Monitoring", "Logging")], "MIT", ["1.2.0"], {"arm64": 11.9, "armhf": 11.0, "amd64": 12.4},
        both(True), icon="manage_search", picture_section="Monitoring", categories=["monitoring", "logging"],
        created_at="2025-01-07"),
    "hello-display": entry(
        "Shows a clock and the device's addresses",
        "The first thing to try on a new device: a full-screen page with the time, the network addresses and "
        "the base image version.\\\\nFirst steps are at https://docs.corvane.example/first-steps; questions go "
        "to support@corvane.example.",
        ALL, [section("Demos")], "MIT", ["1.1.0"], {"arm64": 5.4, "armhf": 5.0, "amd64": 5.6}, both(True),
        icon="waving_hand", picture_section="Demos", mandatory=["kiosk-shell"],
        recommended=["sensor-demo", "gpu-benchmark", "camera-demo", "font-pack", "panel-browser"],
        categories=["demo", "graphics"],
        capabilities=["display"], video="https://media.corvane.example/videos/hello-display.mp4",
        created_at="2024-02-20"),
    "sensor-demo": entry(
        "Live charts of simulated sensors",
        "Simulates temperature, pressure and vibration sensors on Modbus and shows them as live charts at "
        "http://<ip>:8000.",
        ALL, [section("Demos"), section("Industrial", "Fieldbus")], "MIT", ["1.4.2"],
        {"arm64": 42.0, "armhf": 39.1, "amd64": 43.7}, both(True), icon="sensors", picture_section="Demos",
        mandatory=["modbus-gateway"], recommended=["metrics-dashboard"], categories=["demo", "industrial"],
        created_at="2025-03-25"),
    "camera-demo": entry(
        "Camera preview with object outlines",
        "Shows the camera image with outlines of detected objects, drawn on the GPU. Needs a camera and a display.",
        ["arm64"], [section("Demos")], "Apache-2.0", ["0.3.1"], {"arm64": 246.8}, {"arm64": False},
        icon="photo_camera", picture_section="Demos", mandatory=["kiosk-shell"], categories=["demo", "vision"],
        capabilities=["camera", "gpu", "display"], created_at="2026-12-02T12:00:00Z",
        terms={"Model licence": TERMS + "vision-model.txt"}),
    "gpu-benchmark": entry(
        "Measures graphics performance",
        "Renders a set of scenes and reports frames per second, so that devices and settings can be compared.",
        ["arm64", "amd64"], [section("Demos")], "MIT", ["2.0.0"], {"arm64": 58.3, "amd64": 61.0},
        {"arm64": True, "amd64": True}, icon="speed", picture_section="Demos", mandatory=["kiosk-shell"],
        categories=["demo", "graphics"], capabilities=["gpu", "display"], created_at="2024-01-15"),
    "fieldbus-preview": entry(
        "Preview of the next fieldbus bridge",
        "An early build of the next fieldbus bridge with EtherCAT and PROFINET readers; announced for its "
        "release date and not meant for production.",
        ["arm64"], [section("Industrial", "Fieldbus")], None, ["2.0.0-preview.1"], {"arm64": 33.3}, None,
        icon="science", picture_section="Industrial", categories=["industrial", "preview"],
        conflicts=["fieldbus-bridge"], created_at="2030-06-30T00:00:00Z", sources=False,
        title="fieldbus preview"),
    "system-tools": entry(
        "Shell tools for servicing the device",
        "Editors, network diagnostics and disk tools in one container, for service staff on the device's console.",
        ALL, None, None, ["latest"], {"arm64": 19.0, "armhf": 17.5, "amd64": 20.2}, both(False),
        icon="handyman", categories=["tools"], sources=False, extra={"isRunning": None}),
}


def codepoints():
    table = {}
    with open(os.path.join(ROOT, "src", "utils", "IconMapTable.inc"), encoding="ascii") as f:
        for line in f:
            m = re.match(r'\{"([^"]+)", 0x([0-9a-f]+), IconStyle::(\w+)\}', line)
            if m:
                table[m.group(1)] = (int(m.group(2), 16), m.group(3))
    return table


def render():
    shot = os.path.join(ROOT, "build", "dev", "bin", "qml-shot")
    template = open(os.path.join(os.path.dirname(__file__), "picture.qml.in"), encoding="utf-8").read()
    icons = codepoints()
    font_url = "file://" + os.path.join(ROOT, "assets", "fonts", "MaterialIcons-Regular.ttf")
    os.makedirs(PICTURES, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, e in CATALOGUE.items():
            pic = e["_picture"]
            cp, style = icons[pic["icon"]]
            assert style == "Regular"
            bg, accent = COLOURS[pic["section"]]
            qml = (template.replace("@BACKGROUND@", bg).replace("@ACCENT@", accent)
                   .replace("@FONT_URL@", font_url).replace("@CODEPOINT@", hex(cp))
                   .replace("@TITLE@", pic["title"] or name))
            qml_path = os.path.join(tmp, name + ".qml")
            with open(qml_path, "w", encoding="utf-8") as f:
                f.write(qml)
            out = os.path.join(PICTURES, name + ".png")
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 640x480x24", shot, out, "320x200",
                            "--settle", "400", "--qml", qml_path], check=True)


def build():
    doc = {}
    for name, e in CATALOGUE.items():
        e = json.loads(json.dumps(e))
        pic = e.pop("_picture")
        for rec in e["arch.specific"].values():
            if "sources" in rec:
                rec["sources"] = rec["sources"].format(name=name)
        png_path = os.path.join(PICTURES, name + ".png")
        with open(png_path, "rb") as f:
            png = f.read()
        # mtime=0 keeps the output the same from run to run.
        e["picture"] = base64.b64encode(gzip.compress(png, compresslevel=9, mtime=0)).decode("ascii")
        doc[name] = e
    out = os.path.join(ROOT, "assets", "data.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)
        f.write("\n")
    size = os.path.getsize(out)
    print(f"{len(doc)} entries, {size // 1024} KiB -> {os.path.relpath(out, ROOT)}")


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in ("render", "build"):
        sys.exit(__doc__)
    {"render": render, "build": build}[sys.argv[1]]()
