#!/usr/bin/env python3
"""The programs themselves online: two processes over ENet on the loopback, each side's player
played by a recording (--replay, which lets online play run --headless).

  session   host and joiner play; the joiner stops first. Each side's confirmed ticks (the
            --practice-log lines) agree with the other's, and each side's two written recordings
            replayed offline give its ticks again, hash for hash.
  refusals  another program is refused on both sides with the difference named: the joiner ends,
            the host waits on and then plays with a joiner of its own program; a join where
            nobody hosts says so.
  killed    the joiner is killed (SIGKILL): the host says "The other player has left", noticed at
            the first frame more than 5 s (of its own clock) after the last packet, and plays on
            to the end of its ticks, which again replay offline to the same hashes.

usage: online_programs.py CASE --program P --other-program Q --data DIR --work DIR
The processes get generous time (the machine may be loaded); only the 5 s rule is measured, and
in the session's own milliseconds.
"""
import argparse
import os
import random
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import time

STAGE = 1
PROCESS_TIMEOUT = 300
# The buttons the scripts press: the four directions and the six face buttons. No START, MODE or
# extras, which open menus or leave the stage.
SCRIPT_BUTTONS = [0x1, 0x2, 0x4, 0x10, 0x20, 0x40, 0x100, 0x200, 0x400, 0x800]
TICK_LINE = re.compile(r"^tick (\d+) state ([0-9a-f]{16})$", re.M)
RECORDING_LINE = re.compile(r"^Player ([12])'s recording: (.*)$", re.M)


class Failure(Exception):
    pass


def check(condition, text):
    if not condition:
        raise Failure(text)


def write_script(path, seed, ticks):
    """A recording whose mask changes every 3 to 40 ticks, each button held a quarter of the time."""
    rng = random.Random(seed)
    frame = 0
    with open(path, "wb") as f:
        while frame < ticks:
            mask = 0
            for bit in SCRIPT_BUTTONS:
                if rng.random() < 0.25:
                    mask |= bit
            f.write(struct.pack("<II", frame, mask))
            frame += rng.randint(3, 40)


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Side:
    """One program in a folder of its own (settings and recordings under it)."""

    def __init__(self, work, name, program, data, args):
        self.folder = os.path.join(work, name)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.out_path = os.path.join(self.folder, "stdout.txt")
        self.err_path = os.path.join(self.folder, "stderr.txt")
        env = dict(os.environ)
        env["XDG_DATA_HOME"] = os.path.join(self.folder, "share")
        env["XDG_CONFIG_HOME"] = os.path.join(self.folder, "config")
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        self.command = [program, "--data", data] + args
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            self.process = subprocess.Popen(self.command, cwd=self.folder, env=env, stdout=out, stderr=err)

    def stdout(self):
        with open(self.out_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stderr(self):
        with open(self.err_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def wait_for(self, pattern, seconds, source="stderr"):
        """The first match of pattern in the side's output within the time, or a failure."""
        until = time.monotonic() + seconds
        while time.monotonic() < until:
            text = self.stderr() if source == "stderr" else self.stdout()
            m = re.search(pattern, text, re.M)
            if m:
                return m
            if self.process.poll() is not None:
                text = self.stderr() if source == "stderr" else self.stdout()
                m = re.search(pattern, text, re.M)
                if m:
                    return m
                raise Failure("%s ended (%d) before '%s':\n%s" %
                              (self.command, self.process.returncode, pattern, self.stderr()))
            time.sleep(0.1)
        raise Failure("no '%s' from %s within %d s:\n%s" % (pattern, self.command, seconds, self.stderr()))

    def finish(self, expected_code=0):
        try:
            code = self.process.wait(PROCESS_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Failure("%s did not end within %d s:\n%s" % (self.command, PROCESS_TIMEOUT, self.stderr()))
        check(code == expected_code, "%s ended with %d, not %d:\n%s" %
              (self.command, code, expected_code, self.stderr()))

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def ticks(self):
        """The logged ticks in order, as (number, hash)."""
        return [(int(n), h) for n, h in TICK_LINE.findall(self.stdout())]

    def recordings(self):
        found = dict(RECORDING_LINE.findall(self.stderr()))
        check("1" in found and "2" in found, "no recordings named:\n" + self.stderr())
        return found["1"], found["2"]


def host(args, name, script, ticks, port, delay=None, program=None):
    extra = ["--delay", str(delay)] if delay is not None else []
    return Side(args.work, name, program or args.program, args.data,
                ["--headless", "--host", str(port), "--stage", str(STAGE), "--replay", script,
                 "--ticks", str(ticks), "--practice-log"] + extra)


def join(args, name, script, port, ticks=None, program=None):
    extra = ["--ticks", str(ticks)] if ticks is not None else []
    return Side(args.work, name, program or args.program, args.data,
                ["--headless", "--join", "127.0.0.1:%d" % port, "--replay", script,
                 "--practice-log"] + extra)


def started_pair(args, host_side, joiner):
    """Starts the joiner once the host listens; returns the joiner's Side."""
    host_side.wait_for(r"^Waiting for the other player on port", 60)
    return joiner()


def expect_consecutive(ticks, count, who, unconfirmed=0):
    """Ticks 1..n logged, n being count or, when up to `unconfirmed` ticks may end unconfirmed,
    no fewer than count - unconfirmed."""
    check(count - unconfirmed <= len(ticks) <= count, "%s logged %d ticks, not %d" % (who, len(ticks), count))
    check([n for n, _ in ticks] == list(range(1, len(ticks) + 1)), "%s's ticks are not 1..%d" % (who, len(ticks)))


def replay_offline(args, side, count, name):
    """Replays the side's two recordings offline for count ticks; its logged ticks."""
    p1, p2 = side.recordings()
    offline = Side(args.work, name, args.program, args.data,
                   ["--headless", "--stage", str(STAGE), "--players", "2", "--replay", p1,
                    "--replay2", p2, "--ticks", str(count), "--practice-log"])
    offline.finish()
    return offline.ticks()


def replays_alike(args, side, who):
    online = side.ticks()
    offline = replay_offline(args, side, len(online), who + "-offline")
    check(offline[:len(online)] == online,
          "%s's recordings replayed offline give other hashes (first at tick %s)" %
          (who, next((a[0] for a, b in zip(online, offline) if a != b), len(offline) + 1)))


def case_session(args):
    a = os.path.join(args.work, "a.VKR")
    b = os.path.join(args.work, "b.VKR")
    write_script(a, 1, 4000)
    write_script(b, 2, 4000)
    port = free_port()
    # No input delay: the two programs race each other and the far masks mostly arrive late, so
    # ticks are rolled back and run again.
    h = host(args, "host", a, 3000, port, delay=0)
    j = started_pair(args, h, lambda: join(args, "joiner", b, port, ticks=2400))
    try:
        j.finish()
        h.finish()
    finally:
        j.stop()
        h.stop()
    host_ticks, joiner_ticks = h.ticks(), j.ticks()
    # The host plays its last ticks alone, all confirmed; the joiner may stop before the host's
    # masks of its last few ticks arrive (at most the rollback window of 8 and the tick itself).
    expect_consecutive(host_ticks, 3000, "the host")
    expect_consecutive(joiner_ticks, 2400, "the joiner", unconfirmed=9)
    check(host_ticks[:len(joiner_ticks)] == joiner_ticks, "the two sides' confirmed hashes differ")
    check("The other player has left" in h.stderr(), "the host did not see the joiner leave")
    for side, who in ((h, "host"), (j, "joiner")):
        check("Online: " in side.stderr(), who + " gave no summary")
        print(who + ": " + re.search(r"^Online: .*$", side.stderr(), re.M).group(0))
        replays_alike(args, side, who)


def case_refusals(args):
    a = os.path.join(args.work, "a.VKR")
    write_script(a, 1, 600)
    # Another program joins: both sides name the difference; the joiner ends with 2, the host
    # waits on, and a joiner of its own program then plays the session to its end.
    port = free_port()
    h = host(args, "host-other", a, 600, port)
    j = started_pair(args, h, lambda: join(args, "joiner-other", a, port, program=args.other_program))
    same = None
    try:
        j.finish(2)
        h.wait_for(r"^Still waiting for the other player on port %d \.\.\.$" % port, 60)
        check(h.process.poll() is None, "the host ended after refusing:\n" + h.stderr())
        same = join(args, "joiner-same", a, port, ticks=300)
        same.finish()
        h.finish()
    finally:
        for side in (j, h, same):
            if side is not None:
                side.stop()
    host_name = os.path.basename(args.program)
    joiner_name = os.path.basename(args.other_program)
    check("The other player runs %s; this is %s." % (joiner_name, host_name) in h.stderr(),
          "the host's refusal:\n" + h.stderr())
    check("The other player runs %s; this is %s." % (host_name, joiner_name) in j.stderr(),
          "the joiner's refusal:\n" + j.stderr())
    check(len(h.ticks()) == 600 and len(same.ticks()) >= 300 - 9,
          "after the refusal the host and the second joiner did not play (%d and %d ticks)" %
          (len(h.ticks()), len(same.ticks())))
    # Nobody hosts at the port: the joiner gives up after its 5 s and says where it looked.
    port = free_port()
    nobody = join(args, "joiner-nobody", a, port)
    nobody.finish(2)
    check("No program answers at 127.0.0.1:%d." % port in nobody.stderr(), nobody.stderr())


def case_killed(args):
    a = os.path.join(args.work, "a.VKR")
    b = os.path.join(args.work, "b.VKR")
    write_script(a, 3, 2000)
    write_script(b, 4, 2000)
    port = free_port()
    h = host(args, "host-alone", a, 1500, port)
    j = started_pair(args, h, lambda: join(args, "joiner-killed", b, port))
    try:
        j.wait_for(r"^tick 300 state", 120, source="stdout")
        j.process.send_signal(signal.SIGKILL)
        j.process.wait()
        killed_at = time.monotonic()
        m = h.wait_for(r"^The other player has left \(tick (\d+); nothing heard for (\d+) ms, "
                       r"(\d+) ms at the frame before\)$", 120)
        print("noticed %.1f s after the kill (wall clock): %s" % (time.monotonic() - killed_at, m.group(0)))
        left_tick, silent, silent_before = int(m.group(1)), int(m.group(2)), int(m.group(3))
        # The first frame more than 5 s after the last packet notices it, not a later one.
        check(silent > 5000 and silent_before <= 5000,
              "the leaving was noticed %d ms after the last packet (%d ms at the frame before)" %
              (silent, silent_before))
        h.finish()
    finally:
        j.stop()
        h.stop()
    host_ticks = h.ticks()
    expect_consecutive(host_ticks, 1500, "the host")
    check(left_tick < 1500, "the host left at tick %d, past its end" % left_tick)
    replays_alike(args, h, "host-alone")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=["session", "refusals", "killed"])
    parser.add_argument("--program", required=True)
    parser.add_argument("--other-program", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    args.other_program = os.path.abspath(args.other_program)
    args.data = os.path.abspath(args.data)
    args.work = os.path.join(os.path.abspath(args.work), args.case)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    try:
        {"session": case_session, "refusals": case_refusals, "killed": case_killed}[args.case](args)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
