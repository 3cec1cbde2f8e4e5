"""A minimal mDNS responder on 127.0.0.1 that answers exactly what is asked:
no additional records, so every lookup of a discovery pass needs its own query.

Usage: bare_responder.py '<json list of devices>'
  [{"name": "alpha", "txt": ["tolvex.corvane=1"], "addresses": ["10.0.6.1"],
    "separate": false}]
"separate" sends each A record in its own packet, in the given order.
Prints "ready", then "asked <type> <name>" for each question it receives.
"""
import json
import socket
import struct
import sys

SERVICE = "_device_info._tcp.local"
GROUP = "224.0.0.251"
PORT = 5353
PTR, A, TXT, SRV = 12, 1, 16, 33
TYPE_NAMES = {PTR: "PTR", A: "A", TXT: "TXT", SRV: "SRV"}


def encode_name(name):
    out = b""
    for label in name.split("."):
        raw = label.encode("utf-8")
        out += bytes([len(raw)]) + raw
    return out + b"\0"


def read_name(data, pos):
    labels = []
    while True:
        length = data[pos]
        if length & 0xC0 == 0xC0:
            pointed, _ = read_name(data, ((length & 0x3F) << 8) | data[pos + 1])
            return ".".join(labels + [pointed] if pointed else labels), pos + 2
        pos += 1
        if length == 0:
            return ".".join(labels), pos
        labels.append(data[pos:pos + length].decode("utf-8", "replace"))
        pos += length


def record(name, rtype, rdata, ttl=120):
    return encode_name(name) + struct.pack(">HHIH", rtype, 0x8001, ttl, len(rdata)) + rdata


def answers_for(devices, qname, qtype):
    """Lists of records, one list per packet to send."""
    qname = qname.lower()
    if qtype == PTR and qname == SERVICE.lower():
        return [[record(SERVICE, PTR, encode_name(d["name"] + "." + SERVICE), 4500)
                 for d in devices]]
    for d in devices:
        instance = (d["name"] + "." + SERVICE).lower()
        host = d["name"] + ".local"
        if qtype == SRV and qname == instance:
            return [[record(instance, SRV, struct.pack(">HHH", 0, 0, 1883) + encode_name(host))]]
        if qtype == TXT and qname == instance:
            rdata = b"".join(bytes([len(t.encode())]) + t.encode() for t in d["txt"])
            return [[record(instance, TXT, rdata)]]
        if qtype == A and qname == host.lower():
            records = [record(host, A, socket.inet_aton(a)) for a in d["addresses"]]
            return [[r] for r in records] if d.get("separate") else [records]
    return []


def main():
    devices = json.loads(sys.argv[1])
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("0.0.0.0", PORT))
    loopback = socket.inet_aton("127.0.0.1")
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, socket.inet_aton(GROUP) + loopback)
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, loopback)
    print("ready", flush=True)
    while True:
        data, _ = sock.recvfrom(9000)
        _, flags, qdcount = struct.unpack(">HHH", data[:6])
        if flags & 0x8000:
            continue  # a response, ours looped back included
        pos = 12
        for _ in range(qdcount):
            qname, pos = read_name(data, pos)
            qtype, _ = struct.unpack(">HH", data[pos:pos + 4])
            pos += 4
            print("asked %s %s" % (TYPE_NAMES.get(qtype, qtype), qname), flush=True)
            for packet in answers_for(devices, qname, qtype):
                header = struct.pack(">6H", 0, 0x8400, 0, len(packet), 0, 0)
                sock.sendto(header + b"".join(packet), (GROUP, PORT))


if __name__ == "__main__":
    main()
