#!/usr/bin/env python3
"""Runs one page in headless Chromium and saves what the page reports.

Serves ROOT on 127.0.0.1 (a free port) and opens the page with software WebGL 2 (SwiftShader),
in real time. The page (tests/web/run_page.html) posts its elements as JSON ({"id": "text"}) to
/results when its program has ended; each requested element is written to a file (or decoded from
base64 into one), and the run fails when the element 'status' does not read as expected, when the
page posts nothing within the time limit, or when Chromium stops first. Depends on python3 and
Debian's chromium.

  chromium_page.py --root DIR --page 'tests/web/site/run_page.html?script=...'
                   --save output=run.hashes [--save-base64 shot=shot.ppm] [--status 'exit 0']
                   [--timeout S]
"""
import argparse
import base64
import binascii
import functools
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
    posted = None  # set by main: called with the decoded JSON of a POST to /results

    def end_headers(self):
        # Cross-origin isolation gives performance.now() its fine (5 us) resolution.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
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


def chromium_binary():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("chromium_page: no chromium on PATH (tools/dev/setup_debian.sh --web installs it)")


def run_chromium(url, timeout_s, arrived):
    """Opens url and waits until the page has posted or timeout_s have passed."""
    profile = tempfile.mkdtemp(prefix="veskorun-chromium-")
    command = [chromium_binary(), "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
               "--enable-unsafe-swiftshader", "--no-first-run", "--disable-gpu-sandbox",
               "--user-data-dir=" + profile, "--window-size=1280,960", url]
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               start_new_session=True)
    errors = []
    reader = threading.Thread(target=lambda: errors.append(process.stderr.read()), daemon=True)
    reader.start()
    try:
        waited = 0.0
        while not arrived.wait(0.5):
            waited += 0.5
            if process.poll() is not None:
                reader.join(5)
                sys.exit("chromium_page: chromium ended (%d) before the page posted:\n%s" %
                         (process.returncode, b"".join(errors).decode(errors="replace")[-3000:]))
            if waited >= timeout_s:
                sys.exit("chromium_page: %s posted nothing within %d s" % (url, timeout_s))
    finally:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, help="folder served as the site's root")
    parser.add_argument("--page", required=True, help="page path and query under the root")
    parser.add_argument("--save", action="append", default=[], metavar="ID=FILE",
                        help="write the text of the element with this id to FILE")
    parser.add_argument("--save-base64", action="append", default=[], metavar="ID=FILE",
                        help="decode the base64 text of the element with this id into FILE")
    parser.add_argument("--status", default=None,
                        help="the text the element 'status' must hold at the end")
    parser.add_argument("--timeout", type=int, default=300, help="real time limit, seconds")
    args = parser.parse_args()

    arrived = threading.Event()
    results = []

    def posted(value):
        if not arrived.is_set() and isinstance(value, dict):
            results.append({str(k): str(v) for k, v in value.items()})
            arrived.set()

    QuietHandler.posted = staticmethod(posted)
    handler = functools.partial(QuietHandler, directory=os.path.abspath(args.root))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        run_chromium("http://127.0.0.1:%d/%s" % (server.server_address[1], args.page),
                     args.timeout, arrived)
    finally:
        server.shutdown()
        server.server_close()

    elements = results[0]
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
