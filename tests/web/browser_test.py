#!/usr/bin/python3
"""The browser test: the web build in headless Chromium, driven over the DevTools protocol, beside
the native headless game of the same seed and screen size.

Usage: browser_test.py --web BUILD_WEB --native BUILD_NATIVE --out DIR

Screenshots and the figures go to DIR. Exits 0 when every check passed, 1 otherwise (each failure
named in one line), 2 when the test itself cannot run."""

import argparse
import functools
import http.server
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = 7


def scenario(*names):
    return "".join(open(os.path.join(HERE, n)).read() for n in names)


class Run:
    def __init__(self, args):
        self.args = args
        self.out = os.path.abspath(args.out)
        os.makedirs(self.out, exist_ok=True)
        self.failures = []
        self.figures = {}
        handler = functools.partial(Quiet, directory=os.path.abspath(args.web))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d/index.html" % self.server.server_address[1]

    def check(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if not ok:
            self.failures.append(what)
        return ok

    def url(self, text=None, **extra):
        query = {"seed": str(SEED)}
        query.update(extra)
        if text is not None:
            query["scenario"] = text
        return self.base + "?" + urllib.parse.urlencode(query, quote_via=urllib.parse.quote)

    def shot(self, page, name):
        path = os.path.join(self.out, name)
        page.screenshot(path)
        return path

    # --- the native game beside it -------------------------------------------------------------

    def native(self, text, width, height, shot):
        """Runs the scenario headless and returns the screenshot it took."""
        work = tempfile.mkdtemp(prefix="tessera-native-")
        script = os.path.join(work, "s.txt")
        path = os.path.join(self.out, shot)
        with open(script, "w") as f:
            f.write(text + "wait 1\nscreenshot %s\n" % path)
        r = subprocess.run([os.path.join(self.args.native, "tessera"), "--headless", "--seed",
                            str(SEED), "--screen", "%dx%d" % (width, height), "--data", work,
                            "--script", script], capture_output=True, text=True, timeout=300)
        if r.returncode != 0:
            raise cdp.BrowserError("native run failed: " + r.stderr.strip().splitlines()[-1])
        return path

    def same_picture(self, a, b, what):
        r = subprocess.run([os.path.join(self.args.native, "tessera_pngdiff"), a, b],
                           capture_output=True, text=True)
        self.check(r.returncode == 0, "%s: the browser draws what the native game draws (%s)"
                   % (what, (r.stdout + r.stderr).strip()))

    # The native benchmarks of the same two moments: a fresh headless process to its first drawn
    # main-menu frame, and one frame (update and draw) of a drag on an 18 x 18 jigsaw.
    NATIVE = {"BM_StartupFreshProcess/0/": "native first main-menu frame (fresh process)",
              "BM_PlayFrame/18": "native frame of a drag, 18 x 18"}

    def native_figures(self):
        bench = os.path.join(self.args.native, "tessera_bench")
        if not os.path.exists(bench):
            print("native figures: no %s (built without benchmarks)" % bench)
            return
        r = subprocess.run([bench, "--benchmark_filter=" + "|".join(self.NATIVE),
                            "--benchmark_format=json"], capture_output=True, text=True, timeout=600)
        try:
            found = json.loads(r.stdout).get("benchmarks", [])
        except ValueError:
            found = []
        for b in found:
            unit = {"s": 1000.0, "ms": 1.0, "us": 1e-3, "ns": 1e-6}[b.get("time_unit", "ns")]
            for prefix, name in self.NATIVE.items():
                if b["name"].startswith(prefix) and "real_time" in b:
                    self.figures[name] = b["real_time"] * unit
        if not found:
            print("native figures: the benchmarks gave none (%s)" % (r.stderr.strip()[-200:] or r.returncode))

    # --- helpers on the page -------------------------------------------------------------------

    def play(self, page, text, what, timeout=240):
        """Navigates to the scenario and waits until it has run; True when it finished."""
        page.navigate(self.url(text))
        done = page.wait_for(page.FRESH + "window.Module && Module.tesseraScenario", timeout, what)
        return self.check(done["ok"], "%s: the scenario in the address ran (%s)"
                          % (what, done["error"] or "to its end"))

    def dump(self, page):
        text = page.eval("""(() => { Module.ccall('tessera_dump', 'number', ['string'], ['/dump.json']);
                                     return new TextDecoder().decode(Module.FS.readFile('/dump.json')); })()""")
        return json.loads(text)

    @staticmethod
    def walk(objects):
        for o in objects:
            yield o
            yield from Run.walk(o.get("children", []))

    def objects(self, dump):
        for scene in dump["scenes"]:
            yield from self.walk(scene["objects"])

    def placed(self, page):
        return sum(1 for o in self.objects(self.dump(page)) for c in o["components"]
                   if c["type"] == "CellGroup" and c.get("setted"))

    def next_move(self, page, ratio):
        text = page.eval("Module.ccall('tessera_next_move', 'string', [], [])")
        if not text:
            return None
        x1, y1, x2, y2 = (float(v) / ratio for v in text.split())
        return (x1, y1), (x2, y2)

    def window_open(self, page, name):
        return any(o["name"] == name and o["activeInHierarchy"] for o in self.objects(self.dump(page)))

    def notice(self, page):
        return page.eval("document.getElementById('notice').style.display === 'block' ? "
                         "document.getElementById('notice').textContent : ''")

    def no_errors(self, page, what):
        errors = page.errors()
        self.check(not errors, "%s: no console error%s" % (what, (": " + errors[0]) if errors else ""))

    # --- the checks ----------------------------------------------------------------------------

    def main_menu(self, browser):
        page = browser.new_page()
        page.viewport(1280, 720)
        if self.play(page, scenario("menu.txt"), "main menu"):
            self.figures["browser first main-menu frame"] = page.eval("Module.tesseraMenuAt")
            page.wait_frames(70)
            web = self.shot(page, "main_menu.png")
            native = self.native(scenario("menu.txt"), 1280, 720, "native_main_menu.png")
            self.same_picture(web, native, "main menu 1280x720")
        self.no_errors(page, "main menu")

    def jigsaw_to_game_over(self, browser):
        page = browser.new_page()
        page.viewport(1280, 720)
        if self.play(page, scenario("jigsaw3.txt", "solve.txt"), "3 x 3 jigsaw"):
            page.wait_frames(10)
            self.check(self.window_open(page, "Win_GameOver"), "3 x 3 jigsaw: the game-over window is open")
            self.shot(page, "game_over.png")
        self.no_errors(page, "3 x 3 jigsaw")

    def touch_drag(self, browser):
        page = browser.new_page()
        # A phone held sideways.
        page.viewport(844, 390, 3, mobile=True)
        if not self.play(page, scenario("jigsaw3.txt"), "touch drag"):
            return
        page.wait_frames(5)
        before = self.placed(page)
        move = self.next_move(page, 3)
        if not self.check(move is not None, "touch drag: a piece to drag"):
            return
        (x1, y1), (x2, y2) = move
        page.touch("touchStart", x1, y1)
        page.wait_frames(2)
        for i in range(1, 11):
            x, y = x1 + (x2 - x1) * i / 10, y1 + (y2 - y1) * i / 10
            page.send("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [{"x": x, "y": y, "id": 1}]})
            page.wait_frames(1)
        page.touch("touchEnd", x2, y2)
        page.wait_frames(30)
        self.check(self.placed(page) == before + 1, "touch drag: one finger drags a piece onto its place")
        self.shot(page, "touch_drag.png")
        self.no_errors(page, "touch drag")
        self.pinch_over_a_piece(page, before + 1)
        # The phone turns upright: the canvas follows, at the same pixel ratio.
        page.viewport(390, 844, 3, mobile=True)
        page.wait_frames(3)
        screen = self.dump(page)["screen"]
        self.check((screen["width"], screen["height"]) == (1170, 2532),
                   "turned upright: the game draws 1170x2532 device pixels (%dx%d)"
                   % (screen["width"], screen["height"]))
        # The game is kept after every move: a new page continues it with the piece in place.
        placed = before + 1
        page.wait_for("Module.tesseraSynced()", 30, "the copy into the browser's storage")
        if self.play(page, scenario("menu.txt", "continue.txt"), "continue after a reload"):
            page.wait_frames(5)
            self.check(self.placed(page) == placed,
                       "reload: Continue brings back the saved game with its placed piece")
        # The page is reloaded in the middle of the next drag: it comes back, nothing saved lost.
        move = self.next_move(page, 3)
        if move:
            page.touch("touchStart", *move[0])
            page.wait_frames(1)
            page.send("Input.dispatchTouchEvent", {"type": "touchMove",
                                                   "touchPoints": [{"x": move[1][0], "y": move[1][1], "id": 1}]})
            page.wait_frames(1)
        page.reload()
        done = page.wait_for(page.FRESH + "window.Module && Module.tesseraScenario", 120, "the reload")
        page.wait_frames(5)
        self.check(done["ok"] and self.placed(page) == placed and self.next_move(page, 3) is not None,
                   "reload in the middle of a drag: the saved game comes back and plays on")
        self.no_errors(page, "reload mid-drag")

    def camera_size(self, page):
        for o in self.objects(self.dump(page)):
            for c in o["components"]:
                if c["type"] == "Camera" and o["name"] == "Main Camera":
                    return c["orthographicSize"]
        return None

    def moves_text(self, page):
        for o in self.objects(self.dump(page)):
            if o["name"] == "Moves":
                for c in o["components"]:
                    if c["type"] == "Label":
                        return c["text"]
        return None

    # A finger takes a piece, a second finger lands and the two spread: the piece is put down
    # where it was, the view zooms, no move is counted; the Fit control shows the whole table.
    def pinch_over_a_piece(self, page, placed):
        move = self.next_move(page, 3)
        size, moves = self.camera_size(page), self.moves_text(page)
        if not self.check(move is not None and size, "pinch: a piece to hold and a camera"):
            return
        (x, y), _ = move
        page.touch("touchStart", x, y)
        page.wait_frames(2)
        mid = 844 / 2
        for i in range(0, 9):
            d = 40 + 20 * i
            points = [{"x": x, "y": y, "id": 1}, {"x": mid + d, "y": 200, "id": 2}]
            page.send("Input.dispatchTouchEvent",
                      {"type": "touchStart" if i == 0 else "touchMove", "touchPoints": points})
            page.wait_frames(1)
        page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        page.wait_frames(5)
        zoomed = self.camera_size(page)
        self.check(zoomed is not None and zoomed < size * 0.9,
                   "pinch: two fingers zoom the view (orthographic size %s -> %s)" % (size, zoomed))
        self.check(self.placed(page) == placed and self.moves_text(page) == moves,
                   "pinch: the held piece is put down, no piece placed and no move counted (%s)"
                   % self.moves_text(page))
        self.shot(page, "pinch.png")
        fit = [o for o in self.objects(self.dump(page)) if o["name"] == "Btn_Fit" and o["activeInHierarchy"]]
        if self.check(len(fit) == 1, "pinch: the board has a Fit control"):
            left, top, w, h = fit[0]["screenRect"]
            page.touch("touchStart", (left + w / 2) / 3, (top + h / 2) / 3)
            page.wait_frames(1)
            page.touch("touchEnd", 0, 0)
            page.wait_frames(3)
            self.check(abs(self.camera_size(page) - size) < 0.01, "pinch: Fit shows the whole table again")
        self.no_errors(page, "pinch")

    def own_picture(self, browser):
        page = browser.new_page()
        page.viewport(1280, 720)
        if not self.play(page, scenario("menu.txt", "game_menu.txt"), "own picture"):
            return
        page.wait_frames(3)
        self.check(page.eval("document.getElementById('addPicture').style.display") == "block",
                   "own picture: the game menu shows the page's button for adding a picture")
        picker = page.send("Runtime.evaluate", {"expression": "document.getElementById('picker')"})
        root = os.path.dirname(os.path.dirname(HERE))

        def pick(path):
            page.send("DOM.setFileInputFiles", {"files": [path], "objectId": picker["result"]["objectId"]})
            page.wait_frames(10)

        # A text file named like a picture: one line in the console and a notice in the game.
        pick(os.path.join(root, "tests", "data", "note.png"))
        lines = [t for _, t in page.console() if "note.png" in t]
        self.check(len(lines) == 1, "own picture: a file that is not a picture gives one console line (%s)"
                   % (lines[:2] or "none"))
        self.check(self.window_open(page, "Win_GameMenu"), "own picture: after a bad file the game goes on")
        self.shot(page, "own_picture_refused.png")
        # A real picture is added, kept in the browser's storage, and there after a reload.
        pick(os.path.join(root, "assets", "pictures", "jigsaw_lake.png"))
        page.wait_frames(10)
        thumb = "Thumb_my_jigsaw_lake"
        self.check(self.window_open(page, thumb), "own picture: a picked picture shows in My pictures")
        page.wait_for("Module.tesseraSynced()", 30, "the copy into the browser's storage")
        page.reload()
        page.wait_for(page.FRESH + "window.Module && Module.tesseraScenario", 120, "the reload")
        page.wait_frames(5)
        self.check(any(o["name"] == thumb for o in self.objects(self.dump(page))),
                   "own picture: it is still there after a reload")
        self.shot(page, "own_picture.png")
        self.no_errors(page, "own picture")

    def board18(self, browser):
        page = browser.new_page()
        page.viewport(1280, 720)
        if self.play(page, scenario("board18.txt"), "18 x 18 landscape"):
            page.wait_frames(30)
            self.shot(page, "board18_landscape.png")
            move = self.next_move(page, 1)
            if self.check(move is not None, "18 x 18: a piece to drag"):
                (x1, y1), _ = move
                page.mouse("mousePressed", x1, y1)
                page.wait_frames(2)
                first = page.frames()
                for i in range(120):
                    page.mouse("mouseMoved", x1 + 200 * abs((i % 60) - 30) / 30, y1 + 60 * ((i % 20) / 20))
                    page.wait_frames(1)
                    if i == 75:
                        self.shot(page, "board18_drag.png")
                times = page.eval("Module.tesseraFrames.slice(%d)" % first)
                page.mouse("mouseReleased", x1, y1)
                if times:
                    self.figures["browser frame of a drag, 18 x 18"] = statistics.median(times)
        # The keyboard reaches the game: Escape opens the pause window.
        for kind in ("keyDown", "keyUp"):
            page.send("Input.dispatchKeyEvent", {"type": kind, "key": "Escape", "code": "Escape",
                                                 "windowsVirtualKeyCode": 27})
        page.wait_frames(20)
        self.check(self.window_open(page, "Win_Pause"), "18 x 18: Escape opens the pause window")
        self.no_errors(page, "18 x 18 landscape")
        page = browser.new_page()
        page.viewport(390, 844, 3, mobile=True)
        if self.play(page, scenario("board18.txt"), "18 x 18 portrait"):
            page.wait_frames(30)
            self.shot(page, "board18_portrait.png")
        self.no_errors(page, "18 x 18 portrait")

    def tiny_window(self, browser):
        page = browser.new_page()
        page.viewport(1280, 720)
        if not self.play(page, scenario("menu.txt"), "tiny window"):
            return
        page.viewport(200, 120)
        page.wait_frames(5)
        self.check("too small" in self.notice(page), "tiny window: the page says so on screen")
        page.viewport(1280, 720)
        page.wait_frames(5)
        self.check(self.notice(page) == "" and self.window_open(page, "Win_MainMenu"),
                   "tiny window: made larger again, the notice goes and the game is there")
        self.no_errors(page, "tiny window")

    def storage_refused(self, browser):
        page = browser.new_page()
        page.viewport(1280, 720)
        # As in a private window that refuses storage: every use of IndexedDB fails.
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": """
            Object.defineProperty(window, 'indexedDB', { get() {
                throw new DOMException('The user denied permission to access the database.', 'SecurityError'); } });"""})
        if self.play(page, scenario("menu.txt"), "storage refused"):
            lines = [t for _, t in page.console() if "storage" in t]
            self.check(len(lines) == 1, "storage refused: one console line (%s)" % (lines[:1] or "none"))
            self.check("storage" in self.notice(page), "storage refused: the page says so on screen")
            self.check(self.window_open(page, "Win_MainMenu"), "storage refused: the game goes on")
        self.no_errors(page, "storage refused")

    def storage_full(self, browser):
        page = browser.new_page()
        page.viewport(1280, 720)
        # As a full disk does: every write into IndexedDB is refused (its transaction fails).
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": """
            const put = IDBObjectStore.prototype.put;
            IDBObjectStore.prototype.put = function (...args) {
                const request = put.apply(this, args);
                this.transaction.abort();
                return request;
            };"""})
        # Choosing the piece count writes the settings, and every move the game: each copy fails.
        if self.play(page, scenario("jigsaw3.txt", "solve.txt"), "storage full"):
            page.wait_for("document.getElementById('notice').style.display === 'block'", 20,
                          "the notice about the storage")
            page.wait_frames(10)
            lines = [t for _, t in page.console() if "storage" in t]
            self.check(len(lines) == 1, "storage full: one console line (%s)" % (lines[:2] or "none"))
            self.check("storage" in self.notice(page), "storage full: the page says so on screen")
            self.check(self.window_open(page, "Win_GameOver"), "storage full: the game goes on to its end")
        self.no_errors(page, "storage full")

    def no_webgl(self):
        browser = cdp.Browser(["--disable-3d-apis"])
        try:
            page = browser.new_page()
            page.viewport(1280, 720)
            if self.play(page, scenario("menu.txt"), "no WebGL"):
                page.wait_frames(30)
                lines = [t for _, t in page.console() if "WebGL" in t]
                self.check(len(lines) == 1, "no WebGL: one console line (%s)" % (lines[:1] or "none"))
                self.check("WebGL" in self.notice(page), "no WebGL: the page says so on screen")
                web = self.shot(page, "main_menu_no_webgl.png")
                self.same_picture(web, os.path.join(self.out, "native_main_menu.png"), "no WebGL main menu")
            self.no_errors(page, "no WebGL")
        finally:
            browser.close()

    def run(self):
        browser = cdp.Browser()
        try:
            for step in (self.main_menu, self.jigsaw_to_game_over, self.touch_drag, self.own_picture,
                         self.board18, self.tiny_window, self.storage_refused, self.storage_full):
                try:
                    step(browser)
                except cdp.BrowserError as e:
                    self.check(False, "%s: %s" % (step.__name__, e))
                browser.close_pages()
        finally:
            browser.close()
        try:
            self.no_webgl()
        except cdp.BrowserError as e:
            self.check(False, "no_webgl: %s" % e)
        self.native_figures()
        print("figures (printed, not checked; aims: first frame 1000 ms, a frame of play 4 ms):")
        for name in sorted(self.figures):
            print("  %-36s %8.2f ms" % (name, self.figures[name]))
        with open(os.path.join(self.out, "figures.json"), "w") as f:
            json.dump(self.figures, f, indent=1)
        print("screenshots in " + self.out)
        if self.failures:
            print("browser test: %d check(s) failed" % len(self.failures))
            return 1
        return 0


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--web", required=True, help="the web build folder (index.html, tessera.js)")
    parser.add_argument("--native", required=True, help="the native build folder (tessera, tessera_pngdiff)")
    parser.add_argument("--out", required=True, help="where screenshots and figures go")
    args = parser.parse_args()
    for need in (os.path.join(args.web, "index.html"), os.path.join(args.web, "tessera.wasm"),
                 os.path.join(args.native, "tessera"), os.path.join(args.native, "tessera_pngdiff")):
        if not os.path.exists(need):
            print("browser_test: %s is missing; build first" % need, file=sys.stderr)
            return 2
    try:
        return Run(args).run()
    except cdp.BrowserError as e:
        print("browser_test: " + str(e), file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
