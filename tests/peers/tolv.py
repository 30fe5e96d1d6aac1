#!/usr/bin/python3
"""Stand-in for the fuzzy design program "TOLV" in the online-coupling tests.

usage: tolv <file.FUZ>
Serves the DDE service TOLV (our conversation protocol, docs/dde.md) in the user's private
socket folder, for the topic made from the file's name, and computes the file's controller
with the reference model of tools/fuzzy_reference.py: pokes of input variable names set the
inputs, requests of output variable names are answered with the outputs of a step over the
latest inputs ("HOLD" keeps the previous step's outputs). Writes "started <file>" to
TOLV_LOG when that variable names a file. Ends after 5 seconds without an open conversation.
"""
import os
import re
import selectors
import socket
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..", "tools"))
import fuzzy_reference as model  # noqa: E402


def private_folder():
    xdg = os.environ.get("XDG_RUNTIME_DIR", "")
    if xdg and os.path.isdir(xdg) and os.stat(xdg).st_uid == os.getuid() and (os.stat(xdg).st_mode & 0o077) == 0:
        return xdg
    return "/tmp/velix-%d" % os.getuid()


def topic_of(path):
    stem = os.path.splitext(os.path.basename(path))[0]
    stem = re.sub(r"^[^A-Za-z_]*", "", stem)
    return re.sub(r"[^A-Za-z0-9_]", "", stem)


def main():
    fuz = sys.argv[1]
    if os.environ.get("TOLV_LOG"):
        with open(os.environ["TOLV_LOG"], "a") as log:
            log.write("started %s\n" % fuz)
    with open(fuz, encoding="cp1252") as f:
        ctrl = model.parse_fuz(f.read())
    inputs = {v.name: 0.0 for v in ctrl.inputs()}
    outputs = [v.name for v in ctrl.outputs()]
    state = {"previous": [0.0] * len(outputs), "current": None}

    path = os.path.join(private_folder(), "dde-TOLV.sock")
    if os.path.exists(path):
        os.unlink(path)
    old = os.umask(0o177)
    srv = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    srv.bind(path)
    os.umask(old)
    srv.listen(8)
    sel = selectors.DefaultSelector()
    sel.register(srv, selectors.EVENT_READ, None)
    buffers = {}

    def send(conn, kind, payload):
        conn.sendall(kind + struct.pack("<I", len(payload)) + payload)

    def handle(conn, kind, payload):
        text = payload.decode("utf-8", "replace")
        if kind == b"C":
            send(conn, b"A" if text == topic_of(fuz) else b"N", b"")
        elif kind == b"P":
            m = struct.unpack("<I", payload[:4])[0]
            item, value = payload[4:4 + m].decode(), payload[4 + m:].decode()
            if state["current"] is not None:
                state["previous"], state["current"] = state["current"], None
            if item in inputs:
                inputs[item] = float(value.replace(",", "."))
        elif kind == b"R":
            if text not in outputs:
                send(conn, b"F", b"")
                return
            if state["current"] is None:
                state["current"] = model.evaluate(ctrl, [inputs[v.name] for v in ctrl.inputs()], state["previous"])
            send(conn, b"D", (repr(state["current"][outputs.index(text)]) + "\r\n").encode())

    while True:
        events = sel.select(timeout=5)
        if not events and not buffers:
            return
        for key, _ in events:
            if key.data is None:
                conn, _ = srv.accept()
                sel.register(conn, selectors.EVENT_READ, "conn")
                buffers[conn] = b""
                continue
            conn = key.fileobj
            chunk = conn.recv(65536)
            if not chunk:
                sel.unregister(conn)
                buffers.pop(conn)
                conn.close()
                continue
            buffers[conn] += chunk
            while len(buffers[conn]) >= 5:
                data = buffers[conn]
                n = struct.unpack("<I", data[1:5])[0]
                if len(data) < 5 + n:
                    break
                buffers[conn] = data[5 + n:]
                handle(conn, data[:1], data[5:5 + n])


if __name__ == "__main__":
    main()
