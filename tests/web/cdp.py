"""A small driver for headless Chromium over its DevTools protocol: start the browser, open a page,
send commands, collect console lines and exceptions."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

import websocket  # Debian's python3-websocket


class BrowserError(Exception):
    pass


def find_chromium():
    path = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not path:
        raise BrowserError("chromium not found on PATH (set CHROMIUM to its path)")
    return path


class Browser:
    """One headless Chromium with a fresh profile; extra_flags for the bad-input runs."""

    def __init__(self, extra_flags=(), width=1280, height=720):
        self.profile = tempfile.mkdtemp(prefix="tessera-chromium-")
        flags = [
            find_chromium(), "--headless=new", "--remote-debugging-port=0",
            "--user-data-dir=" + self.profile, "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-quic",
            "--disable-default-apps", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--window-size=%d,%d" % (width, height), "--hide-scrollbars", "--mute-audio",
        ]
        # Chromium will not start as root with its sandbox; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        flags += list(extra_flags)
        flags.append("about:blank")
        self.proc = subprocess.Popen(flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.proc.poll() is not None or time.time() > deadline:
                self.close()
                raise BrowserError("chromium did not start")
            time.sleep(0.05)
        with open(port_file) as f:
            port, path = f.read().split("\n")[:2]
        self.ws = websocket.create_connection("ws://127.0.0.1:%s%s" % (port, path),
                                              suppress_origin=True, timeout=120)
        self.next_id = 0
        self.lock = threading.Condition()
        self.replies = {}
        self.events = []
        self.pages = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                message = json.loads(self.ws.recv())
            except Exception:
                with self.lock:
                    self.replies[None] = "closed"
                    self.lock.notify_all()
                return
            with self.lock:
                if "id" in message:
                    self.replies[message["id"]] = message
                else:
                    self.events.append(message)
                self.lock.notify_all()

    def send(self, method, params=None, session=None, timeout=120):
        with self.lock:
            self.next_id += 1
            mid = self.next_id
        message = {"id": mid, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        deadline = time.time() + timeout
        with self.lock:
            while mid not in self.replies:
                if None in self.replies:
                    raise BrowserError("the browser went away during " + method)
                left = deadline - time.time()
                if left <= 0:
                    raise BrowserError("no answer to " + method)
                self.lock.wait(left)
            reply = self.replies.pop(mid)
        if "error" in reply:
            raise BrowserError("%s: %s" % (method, reply["error"].get("message")))
        return reply.get("result", {})

    def new_page(self):
        """A page in a browser context of its own: its storage starts empty and no other page
        shares it."""
        context = self.send("Target.createBrowserContext")["browserContextId"]
        target = self.send("Target.createTarget", {"url": "about:blank",
                                                   "browserContextId": context})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session)
        page.target = target
        page.context = context
        self.pages.append(page)
        return page

    def close_pages(self):
        """Closes every page opened so far, with its context."""
        for page in self.pages:
            try:
                self.send("Target.closeTarget", {"targetId": page.target})
                self.send("Target.disposeBrowserContext", {"browserContextId": page.context})
            except BrowserError:
                pass
        self.pages = []

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, session):
        self.b = browser
        self.session = session
        self.mark = 0
        for domain in ("Page", "Runtime", "Log"):
            self.send(domain + ".enable")

    def send(self, method, params=None, timeout=120):
        return self.b.send(method, params, self.session, timeout)

    def viewport(self, width, height, ratio=1, mobile=False):
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": mobile, "maxTouchPoints": 5})

    # The old document is marked before it goes, so that a wait after a navigation cannot be
    # answered by the page that is leaving.
    FRESH = "!window.__tesseraLeaving && "

    def navigate(self, url):
        self._leave()
        self.send("Page.navigate", {"url": url})

    def reload(self):
        self._leave()
        self.send("Page.reload", {"ignoreCache": False})

    def _leave(self):
        self.eval("window.__tesseraLeaving = true")
        self.mark = len(self.b.events)

    def eval(self, expression, timeout=30):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            raise BrowserError("page script failed: %s (%s)" % (
                expression[:80], result["exceptionDetails"].get("exception", {}).get("description")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60, what=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                value = self.eval(expression)
            except BrowserError as e:
                # While the page navigates, its old context is gone and the new one not there yet.
                if "navigated" not in str(e) and "context" not in str(e):
                    raise
                value = None
            if value:
                return value
            # A page that failed will not get there: say why at once.
            errors = self.errors()
            if errors:
                raise BrowserError("the page failed while waiting for %s: %s"
                                   % (what or expression, errors[0].splitlines()[0]))
            time.sleep(0.05)
        raise BrowserError("timed out waiting for " + (what or expression))

    def frames(self):
        return self.eval("Module.tesseraFrames ? Module.tesseraFrames.length : 0") or 0

    def wait_frames(self, n, timeout=60):
        start = self.frames()
        self.wait_for("Module.tesseraFrames && Module.tesseraFrames.length >= %d" % (start + n),
                      timeout, "%d frames" % n)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def console(self):
        """Console lines and exceptions since the last navigation: (level, text) pairs."""
        lines = []
        with self.b.lock:
            events = self.b.events[self.mark:]
        for e in events:
            if e.get("sessionId") != self.session:
                continue
            p = e.get("params", {})
            if e["method"] == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
                lines.append((p.get("type"), text))
            elif e["method"] == "Runtime.exceptionThrown":
                d = p.get("exceptionDetails", {})
                lines.append(("error", d.get("exception", {}).get("description") or d.get("text")))
            elif e["method"] == "Log.entryAdded":
                entry = p.get("entry", {})
                lines.append((entry.get("level"), entry.get("text")))
        return lines

    def errors(self):
        return [text for level, text in self.console() if level == "error"]

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def mouse(self, kind, x, y):
        self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                               "buttons": 0 if kind == "mouseReleased" else 1,
                                               "clickCount": 1})
