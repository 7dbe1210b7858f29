#!/usr/bin/python3
"""A session bus that answers the first connection's opening (as a live
daemon answers the app's start-up probe) and then answers nothing on any
connection, as a daemon stopped right after that probe. It listens on the
path given, prints "ready" once it does, and runs until killed.

usage: frozen-after-probe-bus.py SOCKET_PATH
"""
import socket
import sys


def main():
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(sys.argv[1])
    server.listen(64)
    print("ready", flush=True)
    held = []
    first = True
    while True:
        connection, _ = server.accept()
        if first:
            first = False
            data = b""
            while b"\r\n" not in data:
                chunk = connection.recv(256)
                if not chunk:
                    break
                data += chunk
            connection.sendall(b"REJECTED EXTERNAL\r\n")
            connection.close()
            continue
        held.append(connection)  # read by nobody, answered never


if __name__ == "__main__":
    main()
