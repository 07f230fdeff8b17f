#!/usr/bin/env python3
"""Forwards UDP datagrams between one client and a server, each after a delay: a slow network on
the loopback, for trying online play by hand where tc netem is not available.

    tools/dev/udp_delay_proxy.py --listen 7731 --to 127.0.0.1:7730 --delay 50 [--jitter 0] [--drop 0]

The client (showcaseNx --join 127.0.0.1:7731) sends to the listening port; the proxy passes each
datagram on to the server, and the server's answers back to the client, each held --delay ms
(plus up to --jitter ms, which reorders them) and lost with --drop percent. --delay 50 gives a
round trip of 100 ms. Stops with Ctrl+C.
"""
import argparse
import heapq
import random
import select
import socket
import time


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--listen", type=int, required=True, help="the port the client sends to")
    parser.add_argument("--to", required=True, help="the server, HOST:PORT")
    parser.add_argument("--delay", type=float, default=50.0, help="ms each way")
    parser.add_argument("--jitter", type=float, default=0.0, help="ms added at random, each way")
    parser.add_argument("--drop", type=float, default=0.0, help="percent of datagrams lost")
    args = parser.parse_args()
    host, port = args.to.rsplit(":", 1)
    server = (host, int(port))

    front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    front.bind(("127.0.0.1", args.listen))
    back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    back.bind(("127.0.0.1", 0))
    client = None
    queue = []  # (due, order, socket, data, address)
    order = 0
    print(f"proxy: 127.0.0.1:{args.listen} -> {server[0]}:{server[1]}, "
          f"{args.delay} ms (+{args.jitter}) each way, {args.drop}% lost", flush=True)
    while True:
        now = time.monotonic()
        wait = max(0.0, queue[0][0] - now) if queue else 0.5
        readable, _, _ = select.select([front, back], [], [], wait)
        now = time.monotonic()
        for sock in readable:
            data, sender = sock.recvfrom(65536)
            if sock is front:
                client = sender
                out, to = back, server
            elif client is not None:
                out, to = front, client
            else:
                continue
            if random.uniform(0.0, 100.0) < args.drop:
                continue
            due = now + (args.delay + random.uniform(0.0, args.jitter)) / 1000.0
            heapq.heappush(queue, (due, order, out, data, to))
            order += 1
        while queue and queue[0][0] <= now:
            _, _, out, data, to = heapq.heappop(queue)
            out.sendto(data, to)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        pass
