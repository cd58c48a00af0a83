"""Clicks points of a page's picture in headless Chromium and prints where each click led.

Usage: click_page.py PAGE X,Y [X,Y ...]
PAGE is an HTML file holding one img; each X,Y is a point of that picture in its own pixels. For
each point the page is loaded afresh from its file, the picture's place is asked of the browser,
and a real pointer click (press and release of the left button) goes to that point through
WebDriver's input actions. One line per point: the URL the browser went to, or "-" when it stayed.

Chromium runs headless with a profile folder of its own, without background networking,
component updates, sync or proxy, and without the sandbox (CI runs as root); chromedriver drives
it. Both are stopped by their process ids and the profile removed, whatever happens. Exit status
0 when every point was clicked, 1 on any failure (the reason on standard error). Only Python's
standard library is used.
"""
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

CHROMIUM = "/usr/lib/chromium/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
OVERALL_SECONDS = 150
# How long a click is given to start a navigation before it counts as leading nowhere.
SETTLE_SECONDS = 2.0


class Failure(Exception):
    pass


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Driver:
    """A chromedriver process and one browser session, spoken to over WebDriver's HTTP wire."""

    def __init__(self):
        self.process = None
        self.session = None
        self.port = 0

    def start(self, profile):
        self.port = free_port()
        self.process = subprocess.Popen(
            [CHROMEDRIVER, "--port=%d" % self.port, "--allowed-ips=127.0.0.1"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        deadline = time.monotonic() + 20
        while True:
            try:
                if self.call("GET", "/status", timeout=2).get("ready"):
                    break
            except (OSError, Failure):
                pass
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise Failure("chromedriver did not start")
            time.sleep(0.1)
        options = {
            "binary": CHROMIUM,
            "args": [
                "--headless=new", "--no-sandbox", "--user-data-dir=" + profile,
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--no-default-browser-check", "--no-proxy-server", "--disable-gpu",
                "--disable-dev-shm-usage", "--disable-extensions", "--window-size=1400,1600",
                "--force-device-scale-factor=1",
            ],
        }
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome", "goog:chromeOptions": options, "pageLoadStrategy": "normal"}}}
        self.session = self.call("POST", "/session", caps, timeout=60)["sessionId"]

    def call(self, method, path, body=None, timeout=30):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(
            "http://127.0.0.1:%d%s" % (self.port, path), data=data, method=method,
            headers={"Content-Type": "application/json"})
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
        try:
            with opener.open(request, timeout=timeout) as reply:
                return json.loads(reply.read() or b"{}").get("value")
        except urllib.error.HTTPError as e:
            raise Failure("%s %s: %s" % (method, path, e.read()[:300]))

    def session_call(self, method, path, body=None, timeout=30):
        return self.call(method, "/session/%s%s" % (self.session, path), body, timeout)

    def close(self):
        if self.session:
            try:
                self.call("DELETE", "/session/" + self.session, timeout=15)
            except (OSError, Failure):
                pass
        if self.process and self.process.poll() is None:
            # chromedriver and the browser it started share its process group.
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
                self.process.wait(timeout=10)
            except (OSError, subprocess.TimeoutExpired):
                pass
        if self.process:
            # The browser's own processes go with the group; the rest are killed after a while.
            group = self.process.pid
            deadline = time.monotonic() + 5
            try:
                while time.monotonic() < deadline:
                    os.killpg(group, 0)
                    time.sleep(0.1)
                os.killpg(group, signal.SIGKILL)
            except OSError:
                pass
            if self.process.poll() is None:
                self.process.wait()


def click(driver, page_url, x, y):
    driver.session_call("POST", "/url", {"url": page_url})
    # The picture's place in the viewport, scrolled so that the point is in view.
    place = driver.session_call("POST", "/execute/sync", {"script": """
        const img = document.images[0];
        if (!img || !img.complete) return null;
        const r0 = img.getBoundingClientRect();
        window.scrollTo(0, Math.max(0, window.scrollY + r0.top + arguments[1] - window.innerHeight / 2));
        const r = img.getBoundingClientRect();
        return [r.left + arguments[0], r.top + arguments[1], window.innerWidth, window.innerHeight];
    """, "args": [x, y]})
    if not place:
        raise Failure("the page shows no loaded picture")
    vx, vy, width, height = place
    if not (0 <= vx < width and 0 <= vy < height):
        raise Failure("point %d,%d lies outside the viewport" % (x, y))
    driver.session_call("POST", "/actions", {"actions": [{
        "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
        "actions": [
            {"type": "pointerMove", "origin": "viewport", "x": int(vx), "y": int(vy), "duration": 0},
            {"type": "pointerDown", "button": 0},
            {"type": "pointerUp", "button": 0},
        ]}]})
    deadline = time.monotonic() + SETTLE_SECONDS
    while time.monotonic() < deadline:
        now = driver.session_call("GET", "/url")
        if now != page_url:
            # Let the navigation finish so that the next load starts from a quiet page.
            driver.session_call("POST", "/execute/sync", {"script": "return document.readyState;", "args": []})
            return now
        time.sleep(0.1)
    return "-"


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 1

    def out_of_time(*_):
        raise Failure("out of time")

    signal.signal(signal.SIGALRM, out_of_time)
    signal.signal(signal.SIGTERM, out_of_time)
    signal.alarm(OVERALL_SECONDS)
    page_url = "file://" + os.path.abspath(sys.argv[1])
    points = [tuple(int(v) for v in p.split(",")) for p in sys.argv[2:]]
    profile = tempfile.mkdtemp(prefix="browser-profile-")
    driver = Driver()
    try:
        driver.start(profile)
        results = [click(driver, page_url, x, y) for x, y in points]
        for r in results:
            print(r)
        return 0
    except (Failure, OSError, ValueError, KeyError, TypeError) as e:
        print("click_page: %s" % e, file=sys.stderr)
        return 1
    finally:
        signal.alarm(0)
        driver.close()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
