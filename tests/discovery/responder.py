"""A DNS-SD responder for the discovery tests, on 127.0.0.1 only.

Reads one JSON command per line on stdin and answers "ok" (or "error ...")
on stdout once the command has taken effect:
  {"op": "register", "name": "lab-7", "txt": ["tolvex.corvane=1"],
   "addresses": ["10.0.0.7"], "server": "lab-7.local."}
  {"op": "update", ...same fields...}
  {"op": "unregister", "name": "lab-7"}
"""
import json
import socket
import sys

import zeroconf._core
from zeroconf import IPVersion, ServiceInfo, Zeroconf

SERVICE_TYPE = "_device_info._tcp.local."

# zeroconf's strict type check refuses the underscore in "device_info", which
# real devices use; only the registration path applies it.
zeroconf._core.instance_name_from_service_info = lambda info: info.name[: -len(info.type) - 1]


def txt_bytes(strings):
    out = b""
    for text in strings:
        raw = text.encode("utf-8")
        out += bytes([len(raw)]) + raw
    return out


def service_info(command):
    name = command["name"]
    return ServiceInfo(
        SERVICE_TYPE,
        name + "." + SERVICE_TYPE,
        port=command.get("port", 1883),
        properties=txt_bytes(command.get("txt", [])),
        server=command.get("server", name + ".local."),
        addresses=[socket.inet_pton(socket.AF_INET6 if ":" in a else socket.AF_INET, a)
                   for a in command.get("addresses", [])],
    )


def main():
    zc = Zeroconf(interfaces=["127.0.0.1"], ip_version=IPVersion.V4Only)
    services = {}
    print("ready", flush=True)
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        try:
            command = json.loads(line)
            op = command["op"]
            if op == "register":
                info = service_info(command)
                zc.register_service(info, cooperating_responders=True)
                services[command["name"]] = info
            elif op == "update":
                info = service_info(command)
                zc.update_service(info)
                services[command["name"]] = info
            elif op == "unregister":
                zc.unregister_service(services.pop(command["name"]))
            else:
                raise ValueError("unknown op " + op)
            print("ok", flush=True)
        except Exception as error:  # the test reads the reason
            print("error " + repr(error), flush=True)
    zc.close()


if __name__ == "__main__":
    main()
