#!/usr/bin/env python3
"""Checks a program's practice log (--practice-log) from a browser test in which nobody plays.

With no game input every tick of the stage has one state, whenever it is shown: played, rewound to
or loaded. Besides that, each mode checks what its keys did:

  load    "tick S STATE 1 SAVED" was followed by play beyond S, then "tick S STATE 1 LOADED" and
          the state of tick S again, and play went on from S + 1;
  rewind  "tick R REWIND" was followed by the ticks R - 1, R - 2, ... down to B (at least MIN_BACK
          of them), "tick B REWIND LET GO", and play went on from B + 1.

  check_practice_log.py MODE LOG [KEYS]

KEYS, the page's report of its key events (tests/web/practice_keys.js), must say the page took
every one of them from the browser. Prints what it found; exits 1 with the reason otherwise.
"""
import re
import sys

MIN_BACK = 60
SHOWN = re.compile(r"^tick (\d+) state ([0-9a-f]{16})$")
NOTE = re.compile(r"^tick (\d+) (.+)$")


def fail(reason):
    sys.exit("practice log: " + reason)


def read(path):
    entries = []  # (tick, state or None, note or None)
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            m = SHOWN.match(line)
            if m:
                entries.append((int(m.group(1)), m.group(2), None))
                continue
            m = NOTE.match(line)
            if m:
                entries.append((int(m.group(1)), None, m.group(2)))
    return entries


def same_state_each_time(entries):
    first = {}
    for tick, state, _ in entries:
        if state is None:
            continue
        if first.setdefault(tick, state) != state:
            fail("tick %d was shown as %s and as %s" % (tick, first[tick], state))
    return first


def note_index(entries, text):
    for i, (_, state, note) in enumerate(entries):
        if state is None and note == text:
            return i
    fail("no '%s' in the log" % text)
    return -1


def shown_after(entries, index):
    return [(tick, state) for tick, state, _ in entries[index + 1:] if state is not None]


def check_load(entries):
    saved = note_index(entries, "STATE 1 SAVED")
    loaded = note_index(entries, "STATE 1 LOADED")
    s = entries[saved][0]
    if loaded < saved:
        fail("loaded before saving")
    if entries[loaded][0] != s:
        fail("saved at tick %d, loaded tick %d" % (s, entries[loaded][0]))
    between = [t for t, _ in shown_after(entries[:loaded], saved)]
    if not between or max(between) <= s:
        fail("no play between the save and the load")
    after = shown_after(entries, loaded)
    if len(after) < 30:
        fail("only %d ticks shown after the load" % len(after))
    ticks = [t for t, _ in after]
    if ticks[:30] != list(range(s, s + 30)):
        fail("after the load the ticks went %s" % ticks[:30])
    return "saved at tick %d, played on to tick %d, loaded tick %d and played %d ticks on" % (
        s, max(between), s, len(after) - 1)


def check_rewind(entries):
    start = note_index(entries, "REWIND")
    end = note_index(entries, "REWIND LET GO")
    r, b = entries[start][0], entries[end][0]
    back = [t for t, _ in shown_after(entries[:end], start)]
    if back != list(range(r - 1, b - 1, -1)):
        fail("rewinding from tick %d to %d showed the ticks %s" % (r, b, back))
    if len(back) < MIN_BACK:
        fail("only %d ticks rewound" % len(back))
    after = [t for t, _ in shown_after(entries, end)]
    if len(after) < 30 or after[:30] != list(range(b + 1, b + 31)):
        fail("after letting go at tick %d the ticks went %s" % (b, after[:30]))
    return "rewound from tick %d to %d, one tick at a time, and played %d ticks on" % (
        r, b, len(after))


def check_keys(path):
    with open(path, encoding="utf-8") as f:
        events = [line.strip() for line in f if line.strip()]
    if not events:
        fail("the page sent no key events")
    left = [e for e in events if not e.endswith(" taken")]
    if left:
        fail("key events left to the browser: %s" % ", ".join(left))
    return "%d key events, each taken from the browser" % len(events)


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in ("load", "rewind"):
        sys.exit(__doc__)
    entries = read(sys.argv[2])
    first = same_state_each_time(entries)
    found = check_load(entries) if sys.argv[1] == "load" else check_rewind(entries)
    print("%s; %d ticks, each with one state whenever shown" % (found, len(first)))
    if len(sys.argv) == 4:
        print(check_keys(sys.argv[3]))


if __name__ == "__main__":
    main()
