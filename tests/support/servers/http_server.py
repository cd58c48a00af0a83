"""A small HTTP server for the transfer tests, on 127.0.0.1 and a free port, which it prints.

Usage: http_server.py ROOT LOG [CERT KEY]
Routes:
  GET /files/NAME      the file ROOT/NAME
  GET /status/CODE     an empty reply with that status
  GET /redirect?to=URL a 302 to URL
  GET /short           Content-Length 1000, 10 bytes sent, then the connection closes
  GET /flaky/KEY       500 twice for each KEY, then "served on the third attempt"
  GET /slow...         Content-Length 40, then one byte every quarter of a second
  GET /trickle...      Content-Length 72, then 12 bytes a second: quick enough for the low-speed rule
  GET /silent...       no reply at all, the connection held open
  GET /endless...      a body without length that never ends
  POST /trickle...     the reply of GET /trickle
  POST anything        the reply of LOG/reply.status (200) and LOG/reply.body (empty)
Every request is recorded in LOG as N.line (request line), N.headers (raw header lines) and N.body.
With CERT and KEY it speaks TLS.
"""
import os
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

ROOT, LOG = sys.argv[1], sys.argv[2]
counter_lock = threading.Lock()
counter = [0]
flaky = {}


def record(line, headers, body):
    with counter_lock:
        counter[0] += 1
        n = counter[0]
    for ext, data in (("line", line), ("headers", b"".join(headers)), ("body", body)):
        with open(os.path.join(LOG, "%d.%s.tmp" % (n, ext)), "wb") as f:
            f.write(data)
    for ext in ("headers", "body", "line"):
        os.rename(os.path.join(LOG, "%d.%s.tmp" % (n, ext)), os.path.join(LOG, "%d.%s" % (n, ext)))


def read_file(path, default):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return default


class Handler(socketserver.StreamRequestHandler):
    def reply(self, status, body=b"", extra=(), length=None):
        head = "HTTP/1.1 %d X\r\nContent-Length: %d\r\nConnection: close\r\n" % (
            status, len(body) if length is None else length)
        for h in extra:
            head += h + "\r\n"
        self.wfile.write(head.encode() + b"\r\n" + body)
        self.wfile.flush()

    def trickle(self):
        self.wfile.write(b"HTTP/1.1 200 X\r\nContent-Length: 72\r\nConnection: close\r\n\r\n")
        for _ in range(6):
            self.wfile.write(b"t" * 12)
            self.wfile.flush()
            time.sleep(1)

    def handle(self):
        line = self.rfile.readline(65537)
        if not line:
            return
        headers = []
        length = 0
        while True:
            h = self.rfile.readline(65537)
            if h in (b"\r\n", b"\n", b""):
                break
            headers.append(h)
            name, _, value = h.decode("latin-1").partition(":")
            if name.strip().lower() == "content-length":
                length = int(value.strip())
        body = self.rfile.read(length) if length else b""
        record(line, headers, body)
        method, target = line.decode("latin-1").split()[:2]
        url = urllib.parse.urlsplit(target)
        path = url.path
        if path.startswith("/trickle"):
            self.trickle()
        elif method == "POST":
            status = int(read_file(os.path.join(LOG, "reply.status"), b"200"))
            self.reply(status, read_file(os.path.join(LOG, "reply.body"), b""))
        elif path.startswith("/files/"):
            name = urllib.parse.unquote(path[len("/files/"):])
            data = read_file(os.path.join(ROOT, os.path.basename(name)), None)
            if data is None:
                self.reply(404, b"missing")
            else:
                self.reply(200, data)
        elif path.startswith("/status/"):
            self.reply(int(path[len("/status/"):]), b"status body")
        elif path == "/redirect":
            to = urllib.parse.parse_qs(url.query)["to"][0]
            self.reply(302, b"", ["Location: " + to])
        elif path == "/short":
            self.reply(200, b"0123456789", length=1000)
        elif path.startswith("/flaky/"):
            with counter_lock:
                flaky[path] = flaky.get(path, 0) + 1
                seen = flaky[path]
            if seen <= 2:
                self.reply(500, b"not yet")
            else:
                self.reply(200, b"served on the third attempt")
        elif path.startswith("/slow"):
            self.wfile.write(b"HTTP/1.1 200 X\r\nContent-Length: 40\r\nConnection: close\r\n\r\n")
            for _ in range(40):
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(0.25)
        elif path.startswith("/silent"):
            time.sleep(120)
        elif path.startswith("/endless"):
            self.wfile.write(b"HTTP/1.1 200 X\r\nConnection: close\r\n\r\n")
            block = b"y" * 65536
            while True:
                self.wfile.write(block)
        else:
            self.reply(404, b"no route")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(("127.0.0.1", 0), Handler)
if len(sys.argv) > 4:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
