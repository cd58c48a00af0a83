#!/usr/bin/python3
"""The demo host's web server, on 127.0.0.1 and a free port.

Usage: demo_server.py SAMPLE
Prints "port N" and "uploads DIR" on its first two lines, then serves:
  GET /                    a small home page (the product's web page of the demo)
  GET /demo/flowchart.xml  the sample drawing SAMPLE, as XML
  POST /upload             stores the body as upload-N.xml in DIR, a private folder (mode 0700) made
                           for this run, and answers "Saved"
It ends on SIGTERM or SIGINT, removing DIR.
"""
import http.server
import os
import shutil
import signal
import sys
import tempfile
import threading

SAMPLE = sys.argv[1]
UPLOADS = tempfile.mkdtemp(prefix="vistrel-uploads-")
MAX_UPLOAD = 64 * 1024 * 1024
HOME = b"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Vistrel</title></head>
<body><h1>Vistrel</h1>
<p>A diagram and flowchart editor built as an embeddable control.</p>
<p>The demo's sample drawing: <a href="/demo/flowchart.xml">flowchart.xml</a>.</p>
</body></html>
"""
lock = threading.Lock()
count = [0]


class Handler(http.server.BaseHTTPRequestHandler):
    def send(self, status, body, kind="text/plain; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path in ("/", "/index.html"):
            self.send(200, HOME, "text/html; charset=utf-8")
        elif path == "/demo/flowchart.xml":
            with open(SAMPLE, "rb") as f:
                self.send(200, f.read(), "text/xml")
        else:
            self.send(404, b"not found")

    def do_POST(self):
        if self.path.split("?", 1)[0] != "/upload":
            self.send(404, b"not found")
            return
        try:
            length = int(self.headers.get("Content-Length", "0"))
        except ValueError:
            length = -1
        if length < 0 or length > MAX_UPLOAD:
            self.send(413, b"too large")
            return
        body = self.rfile.read(length)
        with lock:
            count[0] += 1
            name = os.path.join(UPLOADS, "upload-%d.xml" % count[0])
        fd = os.open(name, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        with os.fdopen(fd, "wb") as f:
            f.write(body)
        self.send(200, b"Saved")

    def log_message(self, format, *args):
        pass


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True

    def stop(*_):
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print("port %d" % server.server_address[1])
    print("uploads %s" % UPLOADS, flush=True)
    try:
        server.serve_forever()
    finally:
        shutil.rmtree(UPLOADS, ignore_errors=True)


if __name__ == "__main__":
    main()
