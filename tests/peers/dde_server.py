#!/usr/bin/python3
"""A DDE test server of our own conversation protocol (docs/dde.md), standard library only.

usage: dde_server.py SOCKET LOG [ITEM=ANSWER ...]
Serves every topic. A request for an item in the table is answered with its text (Python
escapes such as \\r\\n allowed); an item whose answer is "!silent" is never answered, one whose
answer is "!drop" has its conversation closed without an answer; items not in the table are
refused. An item whose answer is "!held:TEXT" is answered with TEXT only when the server gets
SIGUSR1 (every such request then waiting on an open conversation is answered, each logged as
"answer <item>"): a test lets the answer come at a moment of its choosing, such as after a stop.
On SIGUSR2 the server logs "alive <n>": the conversations not ended by their client at that moment
(an end the client made before is seen, whether or not its close event was read yet).
Every event is appended to LOG as a line ("open <topic>", "request <item>", "poke <item> <text>",
"close"), and the number of open conversations after each open as "count <n>". Prints "ready"
once listening.
"""
import os
import selectors
import signal
import socket
import struct
import sys


def main():
    path, log_path = sys.argv[1], sys.argv[2]
    table = {}
    for arg in sys.argv[3:]:
        item, _, answer = arg.partition("=")
        table[item] = answer.encode("latin-1").decode("unicode_escape")
    log = open(log_path, "a", buffering=1, encoding="utf-8")
    if os.path.exists(path):
        os.unlink(path)
    old = os.umask(0o177)
    srv = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    srv.bind(path)
    os.umask(old)
    srv.listen(8)
    srv.setblocking(False)
    sel = selectors.DefaultSelector()
    sel.register(srv, selectors.EVENT_READ, None)
    # The signals arrive through a pipe the select loop reads, so they are handled between events.
    wake_r, wake_w = os.pipe()
    os.set_blocking(wake_w, False)
    signal.set_wakeup_fd(wake_w)
    for number in (signal.SIGUSR1, signal.SIGUSR2):
        signal.signal(number, lambda *_: None)
    sel.register(wake_r, selectors.EVENT_READ, "signals")
    buffers = {}
    held = []  # (conversation, item, text) of the requests held for SIGUSR1
    print("ready", flush=True)

    def close(conn):
        sel.unregister(conn)
        buffers.pop(conn, None)
        conn.close()
        log.write("close\n")

    def send(conn, kind, payload):
        conn.sendall(kind + struct.pack("<I", len(payload)) + payload)

    def ended(conn):
        try:
            return conn.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT) == b""
        except BlockingIOError:
            return False
        except OSError:
            return True

    def on_signals():
        for number in os.read(wake_r, 64):
            if number == signal.SIGUSR1:
                for conn, item, text in held:
                    if conn in buffers and not ended(conn):
                        try:
                            send(conn, b"D", text.encode("utf-8"))
                            log.write("answer %s\n" % item)
                        except OSError:
                            pass
                held.clear()
            elif number == signal.SIGUSR2:
                log.write("alive %d\n" % sum(1 for conn in buffers if not ended(conn)))

    while True:
        for key, _ in sel.select():
            if key.data == "signals":
                on_signals()
                continue
            if key.data is None:
                conn, _ = srv.accept()
                conn.setblocking(True)
                sel.register(conn, selectors.EVENT_READ, "conn")
                buffers[conn] = b""
                continue
            conn = key.fileobj
            chunk = conn.recv(65536)
            if not chunk:
                close(conn)
                continue
            buffers[conn] += chunk
            while len(buffers.get(conn, b"")) >= 5:
                data = buffers[conn]
                kind, n = data[:1], struct.unpack("<I", data[1:5])[0]
                if len(data) < 5 + n:
                    break
                payload, buffers[conn] = data[5:5 + n], data[5 + n:]
                text = payload.decode("utf-8", "replace")
                if kind == b"C":
                    log.write("open %s\n" % text)
                    log.write("count %d\n" % (len(buffers)))
                    send(conn, b"A", b"")
                elif kind == b"R":
                    log.write("request %s\n" % text)
                    answer = table.get(text)
                    if answer == "!silent":
                        continue
                    if answer is not None and answer.startswith("!held:"):
                        held.append((conn, text, answer[len("!held:"):]))
                        continue
                    if answer == "!drop":
                        close(conn)
                        break
                    if answer is not None:
                        send(conn, b"D", table[text].encode("utf-8"))
                    else:
                        send(conn, b"F", b"")
                elif kind == b"P":
                    m = struct.unpack("<I", payload[:4])[0]
                    item = payload[4:4 + m].decode("utf-8", "replace")
                    value = payload[4 + m:].decode("utf-8", "replace")
                    log.write("poke %s %s\n" % (item, value))


if __name__ == "__main__":
    main()
