#!/usr/bin/env python3
"""Loads one page in headless Chromium and saves what the page wrote into its DOM.

Serves ROOT on 127.0.0.1 (a free port) and opens the page with software WebGL 2 (SwiftShader).
By default the page runs in virtual time: its clocks advance only while it is idle, so a game
loop sees exactly one frame interval per frame however slow the machine is; the DOM is dumped once
the page has gone quiet for the budget. With --real-time the clocks are real (for timings) and
the page instead posts its elements as JSON ({"id": "text", ...}) to /results when it is done.
Either way the text of each requested element (by id) is written to a file, and the run fails
when the element 'status' does not read as expected. Depends on python3 and Debian's chromium.

  chromium_page.py --root DIR --page 'tests/web/site/demo_runner.html?program=demo_runner_2x'
                   --save output=run.hashes [--status 'exit 0'] [--budget MS] [--timeout S]
                   [--real-time]
"""
import argparse
import base64
import binascii
import functools
import html.parser
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".data": "application/octet-stream"})
    posted = None  # set by the server: called with the decoded JSON of a POST to /results

    def end_headers(self):
        # Cross-origin isolation gives performance.now() its fine (5 us) resolution.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        if self.path != "/results":
            self.send_error(404)
            return
        try:
            results = json.loads(body.decode())
        except ValueError:
            self.send_error(400)
            return
        self.send_response(204)
        self.end_headers()
        QuietHandler.posted(results)

    def log_message(self, *args):
        pass


class ElementTexts(html.parser.HTMLParser):
    """The text inside every element that has an id (nested ids each get their own text)."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []  # (tag, id or None)
        self.texts = {}

    def handle_starttag(self, tag, attrs):
        ident = dict(attrs).get("id")
        self.open.append((tag, ident))
        if ident is not None:
            self.texts.setdefault(ident, [])

    def handle_endtag(self, tag):
        while self.open:
            if self.open.pop()[0] == tag:
                break

    def handle_data(self, data):
        for _, ident in self.open:
            if ident is not None:
                self.texts[ident].append(data)


def chromium_binary():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("chromium_page: no chromium on PATH (tools/dev/setup_debian.sh --web installs it)")


def start_chromium(url, extra, profile):
    command = [chromium_binary(), "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
               "--enable-unsafe-swiftshader", "--no-first-run", "--disable-gpu-sandbox",
               "--user-data-dir=" + profile, "--window-size=1280,960"] + extra + [url]
    return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            start_new_session=True)


def stop(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.communicate()


def dump_dom(url, budget_ms, timeout_s):
    """The DOM after the page has been quiet for budget_ms of virtual time."""
    profile = tempfile.mkdtemp(prefix="veskorun-chromium-")
    process = start_chromium(url, ["--virtual-time-budget=%d" % budget_ms, "--dump-dom"], profile)
    try:
        out, err = process.communicate(timeout=timeout_s)
    except subprocess.TimeoutExpired:
        stop(process)
        sys.exit("chromium_page: %s did not finish within %d s" % (url, timeout_s))
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    if process.returncode != 0:
        sys.exit("chromium_page: chromium exited with %d:\n%s" %
                 (process.returncode, err.decode(errors="replace")[-3000:]))
    texts = ElementTexts()
    texts.feed(out.decode(errors="replace"))
    return {k: "".join(v) for k, v in texts.texts.items()}


def wait_for_post(url, timeout_s, arrived, results):
    """The elements the page posts to /results, in real time."""
    profile = tempfile.mkdtemp(prefix="veskorun-chromium-")
    process = start_chromium(url, [], profile)
    try:
        if not arrived.wait(timeout_s):
            sys.exit("chromium_page: %s posted no results within %d s" % (url, timeout_s))
    finally:
        stop(process)
        shutil.rmtree(profile, ignore_errors=True)
    return {str(k): str(v) for k, v in results[0].items()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, help="folder served as the site's root")
    parser.add_argument("--page", required=True, help="page path and query under the root")
    parser.add_argument("--save", action="append", default=[], metavar="ID=FILE",
                        help="write the text of the element with this id to FILE")
    parser.add_argument("--save-base64", action="append", default=[], metavar="ID=FILE",
                        help="decode the base64 text of the element with this id into FILE")
    parser.add_argument("--status", default=None,
                        help="the text the element with id 'status' must hold at the end")
    parser.add_argument("--budget", type=int, default=60000, help="virtual time, milliseconds")
    parser.add_argument("--timeout", type=int, default=300, help="real time limit, seconds")
    parser.add_argument("--real-time", action="store_true",
                        help="real clocks; the page posts its elements to /results")
    args = parser.parse_args()

    arrived = threading.Event()
    results = []

    def posted(value):
        if not arrived.is_set() and isinstance(value, dict):
            results.append(value)
            arrived.set()

    QuietHandler.posted = staticmethod(posted)
    handler = functools.partial(QuietHandler, directory=os.path.abspath(args.root))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        url = "http://127.0.0.1:%d/%s" % (server.server_address[1], args.page)
        if args.real_time:
            elements = wait_for_post(url, args.timeout, arrived, results)
        else:
            elements = dump_dom(url, args.budget, args.timeout)
    finally:
        server.shutdown()
        server.server_close()

    status = elements.get("status", "(no status element)").strip()
    for item, decode in [(i, False) for i in args.save] + [(i, True) for i in args.save_base64]:
        ident, _, path = item.partition("=")
        if ident not in elements:
            sys.exit("chromium_page: the page has no element '%s' (status: %s)" % (ident, status))
        if not decode:
            with open(path, "w") as f:
                f.write(elements[ident])
            continue
        try:
            data = base64.b64decode(elements[ident].strip(), validate=True)
        except binascii.Error:
            sys.exit("chromium_page: the element '%s' is not base64" % ident)
        with open(path, "wb") as f:
            f.write(data)
    if args.status is not None and status != args.status:
        log = elements.get("log", "").strip()
        sys.exit("chromium_page: the page's status is '%s', not '%s'\n%s" %
                 (status, args.status, log[-3000:]))
    print("chromium_page: %s: %s" % (args.page, status))


if __name__ == "__main__":
    main()
