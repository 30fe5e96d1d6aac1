#!/usr/bin/python3
"""TCP peers of the TCP coupling blocks, standard library only. Each mode prints "ready <port>"
once it listens or has started, then one line per event the test looks at; all lines flushed.

  answer PORT LINE...   an output server: every arrival equal to "Send" is answered with the
                        next LINE (the last one repeats); prints "request <text>" per arrival
  confirm PORT          an input server: an arrival equal to "receive" in any letter case is
                        answered "OK"; any other is printed as "values <text>" and answered "OK"
  replay PORT LINE...   as answer, but every connection starts again with the first LINE
  closing PORT N        as answer with the line "1", but closes each connection when request
                        N + 1 has come (read, not answered)
  hold PORT             only listens (holds the port)
  silent PORT           takes every connection and prints "request <text>" per arrival, but
                        never answers and never closes
  unaccepting PORT      listens with a queue its own connection fills: the handshake of any
                        other connection is never answered (it waits as for a host that is gone)
  client PORT TEXT...   connects to PORT on 127.0.0.1, sends each TEXT and prints
                        "answer <text>" once its answer came (a minute at most, against a
                        hang: "none" then); then "done". A TEXT after the word --unanswered is
                        one the server must not answer: "none" once 0.5 s passed in silence, so
                        that a correct server gives "none" on any machine (a wrong answer that
                        comes later is read as the next TEXT's)
                        A refused connection is tried again (for up to a minute), so the
                        client may start before the server listens

PORT 0 takes a free port. Arrivals are whatever one recv returns (the blocks send no terminator).
"""
import select
import socket
import sys
import time


def say(text):
    print(text, flush=True)


def listener(port):
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", port))
    srv.listen(8)
    say("ready %d" % srv.getsockname()[1])
    return srv


def serve(srv, handle, close_after=None, on_connect=None):
    while True:
        conn, _ = srv.accept()
        if on_connect is not None:
            on_connect()
        answered = 0
        while True:
            data = conn.recv(65536)
            if not data or (close_after is not None and answered >= close_after):
                break
            reply = handle(data.decode("latin-1"))
            if reply is not None:
                conn.sendall(reply.encode("latin-1"))
                answered += 1
        conn.close()


def connect(port):
    deadline = time.monotonic() + 60
    while True:
        try:
            return socket.create_connection(("127.0.0.1", port))
        except ConnectionRefusedError:
            if time.monotonic() > deadline:
                raise
            # select's timeout, not time.sleep: the date-shifting preload of the test variants
            # turns sleep's absolute monotonic deadline into an invalid one.
            select.select([], [], [], 0.02)


def main():
    mode, port = sys.argv[1], int(sys.argv[2])
    rest = sys.argv[3:]
    if mode in ("answer", "replay", "closing"):
        lines = ["1"] if mode == "closing" else rest
        state = {"i": 0}

        def handle(text):
            say("request %s" % text)
            if text != "Send":
                return None
            line = lines[min(state["i"], len(lines) - 1)]
            state["i"] += 1
            return line

        def restart():
            if mode == "replay":
                state["i"] = 0

        serve(listener(port), handle, int(rest[0]) if mode == "closing" else None, restart)
    elif mode == "confirm":
        def handle(text):
            if text.upper() != "RECEIVE":
                say("values %s" % text)
            return "OK"

        serve(listener(port), handle)
    elif mode == "hold":
        srv = listener(port)
        while True:
            srv.accept()[0].close()
    elif mode == "silent":
        srv = listener(port)
        conns = [srv]
        while True:
            ready, _, _ = select.select(conns, [], [])
            for conn in ready:
                if conn is srv:
                    conns.append(srv.accept()[0])
                    continue
                data = conn.recv(65536)
                if not data:
                    conns.remove(conn)
                    conn.close()
                else:
                    say("request %s" % data.decode("latin-1"))
    elif mode == "unaccepting":
        srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        srv.bind(("127.0.0.1", port))
        srv.listen(0)
        # The one place of the queue, taken and never accepted.
        own = socket.create_connection(srv.getsockname())
        say("ready %d" % srv.getsockname()[1])
        select.select([], [], [])
        own.close()
    elif mode == "client":
        conn = connect(port)
        say("ready %d" % port)
        unanswered = False
        for text in rest:
            if text == "--unanswered":
                unanswered = True
                continue
            conn.settimeout(0.5 if unanswered else 60)
            unanswered = False
            conn.sendall(text.encode("latin-1"))
            try:
                data = conn.recv(65536)
                say("answer %s" % data.decode("latin-1"))
            except socket.timeout:
                say("none")
        say("done")


if __name__ == "__main__":
    main()
