#!/usr/bin/python3
"""Sends one request to the soft-PLC editors' request socket and prints the reply.

Usage: relvo_request.py [--socket PATH] REQUEST...

The request parts are joined with blanks and sent as one message in Windows-1252. Every reply
message is printed on a line of its own (the editors answer one byte per message), then "EOF"
once the editor has closed the connection. The socket is Relvo.sock in $XDG_RUNTIME_DIR, or in
/tmp/velix-<uid> without it. Exit status 0 when the connection ended normally, 2 when no editor
could be reached.
"""
import argparse
import os
import socket
import sys


def default_socket():
    folder = os.environ.get("XDG_RUNTIME_DIR") or "/tmp/velix-%d" % os.getuid()
    return os.path.join(folder, "Relvo.sock")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--socket", default=default_socket())
    parser.add_argument("request", nargs="+")
    args = parser.parse_args()
    with socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET) as s:
        try:
            s.connect(args.socket)
        except OSError as e:
            print("cannot reach %s: %s" % (args.socket, e), file=sys.stderr)
            return 2
        s.send(" ".join(args.request).encode("cp1252"))
        while True:
            message = s.recv(1000)
            if not message:
                break
            print(message.decode("cp1252"))
    print("EOF")
    return 0


if __name__ == "__main__":
    sys.exit(main())
