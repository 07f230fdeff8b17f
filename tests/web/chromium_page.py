#!/usr/bin/env python3
"""Loads one page in headless Chromium and saves what the page wrote into its DOM.

Serves ROOT on 127.0.0.1 (a free port), opens the page with software WebGL 2 (SwiftShader), dumps
the DOM once the page has gone quiet for the virtual-time budget, and writes the text of each
requested element (by id) to a file. Fails when the page's status element does not read as
expected, naming what it read instead. Depends on python3 and Debian's chromium.

  chromium_page.py --root DIR --page 'demo_runner.html?program=demo_runner_2x'
                   --save output=run.hashes [--status 'exit 0'] [--budget MS] [--timeout S]
"""
import argparse
import functools
import html.parser
import http.server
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


def dump_dom(url, budget_ms, timeout_s):
    profile = tempfile.mkdtemp(prefix="veskorun-chromium-")
    command = [chromium_binary(), "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
               "--enable-unsafe-swiftshader", "--no-first-run", "--disable-gpu-sandbox",
               "--user-data-dir=" + profile, "--window-size=1280,960",
               "--virtual-time-budget=%d" % budget_ms, "--dump-dom", url]
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               start_new_session=True)
    try:
        out, err = process.communicate(timeout=timeout_s)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        sys.exit("chromium_page: %s did not finish within %d s" % (url, timeout_s))
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    if process.returncode != 0:
        sys.exit("chromium_page: chromium exited with %d:\n%s" %
                 (process.returncode, err.decode(errors="replace")[-3000:]))
    return out.decode(errors="replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, help="folder served as the site's root")
    parser.add_argument("--page", required=True, help="page path and query under the root")
    parser.add_argument("--save", action="append", default=[], metavar="ID=FILE",
                        help="write the text of the element with this id to FILE")
    parser.add_argument("--status", default=None,
                        help="the text the element with id 'status' must hold at the end")
    parser.add_argument("--budget", type=int, default=60000, help="virtual time, milliseconds")
    parser.add_argument("--timeout", type=int, default=300, help="real time limit, seconds")
    args = parser.parse_args()

    handler = functools.partial(QuietHandler, directory=os.path.abspath(args.root))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        url = "http://127.0.0.1:%d/%s" % (server.server_address[1], args.page)
        dom = dump_dom(url, args.budget, args.timeout)
    finally:
        server.shutdown()
        server.server_close()

    texts = ElementTexts()
    texts.feed(dom)
    elements = {k: "".join(v) for k, v in texts.texts.items()}
    status = elements.get("status", "(no status element)").strip()
    for item in args.save:
        ident, _, path = item.partition("=")
        if ident not in elements:
            sys.exit("chromium_page: the page has no element '%s' (status: %s)" % (ident, status))
        with open(path, "w") as f:
            f.write(elements[ident])
    if args.status is not None and status != args.status:
        log = elements.get("log", "").strip()
        sys.exit("chromium_page: the page's status is '%s', not '%s'\n%s" %
                 (status, args.status, log[-3000:]))
    print("chromium_page: %s: %s" % (args.page, status))


if __name__ == "__main__":
    main()
