#!/usr/bin/python3
"""The browser test: the web build in headless Chromium, driven over the DevTools protocol, beside
the native headless game of the same seed and screen size.

Usage: browser_test.py --web BUILD_WEB --native BUILD_NATIVE --out DIR

Screenshots and the figures go to DIR. Exits 0 when every check passed, 1 otherwise (each failure
named in one line), 2 when the test itself cannot run."""

import argparse
import json
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import cdp  # noqa: E402
import web_server  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = 7


def scenario(*names):
    return "".join(open(os.path.join(HERE, n)).read() for n in names)


def read_png(path):
    """The rows of an 8-bit RGB or RGBA PNG (as the page's screenshots are) as lists of (r, g, b)."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat = 8, b""
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        at += 12 + n
        if kind == b"IHDR":
            width, height, _, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
    bpp = {2: 3, 6: 4}[colour]
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return rows


class Run:
    def __init__(self, args):
        self.args = args
        self.out = os.path.abspath(args.out)
        os.makedirs(self.out, exist_ok=True)
        self.failures = []
        self.figures = {}
        self.aims = []
        # The page's own server (scripts/web.sh's): it sends the compressed copies.
        self.server = web_server.server(args.web)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.serving = True
        self.base = "http://127.0.0.1:%d/index.html" % self.server.server_address[1]

    def server_down(self):
        self.server.shutdown()
        self.server.server_close()
        self.serving = False

    def server_up(self, folder=None):
        if self.serving:
            return
        self.server = web_server.server(folder or self.args.web, self.server.server_address[1])
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.serving = True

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

    def native(self, text, width, height, shot, dpi=None):
        """Runs the scenario headless and returns the screenshot it took."""
        work = tempfile.mkdtemp(prefix="tessera-native-")
        script = os.path.join(work, "s.txt")
        path = os.path.join(self.out, shot)
        with open(script, "w") as f:
            f.write(text + "wait 1\nscreenshot %s\n" % path)
        r = subprocess.run([os.path.join(self.args.native, "tessera"), "--headless", "--seed",
                            str(SEED), "--screen", "%dx%d" % (width, height), "--data", work,
                            "--script", script] + (["--dpi", str(dpi)] if dpi else []),
                           capture_output=True, text=True, timeout=300)
        if r.returncode != 0:
            raise cdp.BrowserError("native run failed: " + r.stderr.strip().splitlines()[-1])
        return path

    def same_picture(self, a, b, what, limits=()):
        r = subprocess.run([os.path.join(self.args.native, "tessera_pngdiff"), a, b] + [str(v) for v in limits],
                           capture_output=True, text=True)
        self.check(r.returncode == 0, "%s: the browser draws what the native game draws (%s)"
                   % (what, (r.stdout + r.stderr).strip()))

    # The native benchmarks of the same two moments: a fresh headless process to its first drawn
    # main-menu frame, and one frame (update and draw) of a drag on an 18 x 18 jigsaw.
    NATIVE = {"BM_StartupFreshProcess/0/": "native first main-menu frame (fresh process)",
              "BM_PlayFrame/18/0/": "native frame of a drag, 18 x 18"}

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

    def label(self, page, name):
        """The text of the label on the named object, None when there is none."""
        for o in self.objects(self.dump(page)):
            if o["name"] == name:
                for c in o["components"]:
                    if c["type"] == "Label":
                        return c.get("text")
        return None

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
        moves = self.label(page, "Moves")
        page.wait_for("Module.tesseraSynced()", 30, "the copy into the browser's storage")
        if self.play(page, scenario("menu.txt", "continue.txt"), "continue after a reload"):
            page.wait_frames(5)
            self.check(self.placed(page) == placed,
                       "reload: Continue brings back the saved game with its placed piece")
            again = self.label(page, "Moves")
            self.check(moves == again and moves != "0 moves",
                       "reload: Continue has the same move count (%s, then %s)" % (moves, again))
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

    def too_small(self, dump, path, ratio):
        """The shown controls under path below 44 CSS pixels on their shorter side and the texts
        below 12 CSS pixels; None when path is not open."""
        objects = {o["path"]: o for o in self.objects(dump)}
        window = objects.get(path)
        if not window or not window["activeInHierarchy"]:
            return None
        scale = 1.0  # canvas units to device pixels above the window
        parts = path.split("/")
        for n in range(1, len(parts)):
            scale *= objects["/".join(parts[:n])]["scale"][0]
        small, stack = [], [(window, scale)]
        while stack:
            o, scale = stack.pop()
            if not o["activeInHierarchy"]:
                continue
            scale *= o["scale"][0]
            kinds = {c["type"]: c for c in o["components"]}
            w, h = (v / ratio for v in o.get("screenRect", [0, 0, 0, 0])[2:])
            if "Button" in kinds and min(w, h) < 44 - 0.2:
                small.append("%s %.0fx%.0f" % (o["name"], w, h))
            label = kinds.get("Label")
            if label and label["text"] and label["fontSize"] * scale / ratio < 12 - 0.05:
                small.append("%s text %.1f" % (o["name"], label["fontSize"] * scale / ratio))
            stack.extend((c, scale) for c in o["children"])
        return small

    def tall_menus(self, browser):
        """The windows of a phone held upright, from the title to the game over."""
        page = browser.new_page()
        page.viewport(390, 844, 3, mobile=True)
        walk = [("title", "frames 2\nwait 0.5\n", "Canvas/TitleScreen"),
                ("main menu", "click Btn_Play\nwait 1\n", "Canvas/UIRoot/Win_MainMenu"),
                ("game menu", "click Btn_Jigsaw\nwait 1\n", "Canvas/UIRoot/Win_GameMenu"),
                ("pause", "click Btn_Plus\nclick Thumb_jigsaw_forest\nwait 1\nclick Btn_Menu\nwait 1\n",
                 "Canvas/UIRoot/Win_Pause"),
                ("game over", "click Btn_Resume\nwait 0.5\nsolve 300\nwait 1\ntap 585 1266\nwait 1\n",
                 "Canvas/UIRoot/Win_GameOver")]
        text = "".join(step + "dump /tall%d.json\n" % i for i, (_, step, _) in enumerate(walk))
        if not self.play(page, text, "tall menus"):
            return
        for i, (what, _, path) in enumerate(walk):
            # A large picture drawn at ratio 3 keeps the page busy: its answer may take a while.
            dump = json.loads(page.eval("new TextDecoder().decode(Module.FS.readFile('/tall%d.json'))" % i,
                                        timeout=120))
            small = self.too_small(dump, path, dump["screen"]["width"] / 390.0)
            if self.check(small is not None, "tall menus: the %s is open" % what):
                self.check(not small, "tall menus: the %s at 390x844, ratio 3: controls >= 44 CSS px, "
                           "text >= 12 CSS px%s" % (what, (" (too small: %s)" % ", ".join(small)) if small else ""))
        self.shot(page, "tall_game_over.png")
        self.no_errors(page, "tall menus")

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
        # Its text as the native game draws it: every character is in the browser's cut fonts.
        page.wait_frames(40)
        page.eval("document.getElementById('addPicture').style.visibility = 'hidden'")
        web = self.shot(page, "game_menu.png")
        page.eval("document.getElementById('addPicture').style.visibility = ''")
        native = self.native(scenario("menu.txt", "game_menu.txt"), 1280, 720, "native_game_menu.png")
        # Buttons alone (the desktop's game menu has a button of its own for pictures where the
        # page has a hint), where a glyph missing from the cut fonts ("−") shows.
        from PIL import Image  # Debian's python3-pil, which the web build installs
        dump = self.dump(page)
        for name in ("Btn_Back", "Btn_Minus", "Btn_Plus"):
            node = next(o for o in self.objects(dump) if o["name"] == name)
            x, y, w, h = (int(round(v)) for v in node["screenRect"])
            crops = []
            for path in (web, native):
                crop = "%s_%s.png" % (path[:-4], name)
                with Image.open(path) as im:
                    im.convert("RGB").crop((x, y, x + w, y + h)).save(crop)
                crops.append(crop)
            self.same_picture(crops[0], crops[1], "game menu's %s" % name)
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
        # The game's notice of it leaves the piece count's hint readable; the page's button covers
        # no control (the page arrows are shown now) and no hint, wide and upright.
        def rects(dump, ratio):
            return {o["name"]: [v / ratio for v in o["screenRect"]] for o in self.objects(dump)
                    if o["activeInHierarchy"] and "screenRect" in o}

        def meets(a, b):
            return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]

        shown = rects(self.dump(page), 1)
        self.check("Strip" in shown and not meets(shown["Strip"], shown["Hint"]),
                   "own picture: the game's notice of it keeps clear of the hint")
        for w, h, ratio in ((1280, 720, 1), (844, 390, 3), (390, 844, 3)):
            page.viewport(w, h, ratio, mobile=ratio > 1)
            page.wait_frames(10)
            box = page.eval("(() => { const r = document.getElementById('addPicture').getBoundingClientRect();"
                            " return [r.left, r.top, r.width, r.height]; })()")
            covered = [n for n, r in rects(self.dump(page), ratio).items()
                       if (n.startswith(("Btn_", "Thumb_")) or n == "Hint") and meets(box, r)]
            self.check(box[2] > 0 and not covered, "own picture at %dx%d: the page's button covers no control (%s)"
                       % (w, h, ", ".join(covered) or "none"))
        page.viewport(1280, 720)
        page.wait_for("Module.tesseraSynced()", 30, "the copy into the browser's storage")
        page.reload()
        page.wait_for(page.FRESH + "window.Module && Module.tesseraScenario", 120, "the reload")
        page.wait_frames(5)
        self.check(any(o["name"] == thumb for o in self.objects(self.dump(page))),
                   "own picture: it is still there after a reload")
        self.shot(page, "own_picture.png")
        self.no_errors(page, "own picture")

    # A phone's kind of picture: a lossy WebP, red above and blue below, picked on the page, shows
    # in My pictures the right way up and in its own colours (so it was decoded, not just named).
    def own_webp(self, browser):
        try:
            from PIL import Image
        except ImportError:
            self.check(False, "WebP picture: Python's imaging library (python3-pil) to write one")
            return
        work = tempfile.mkdtemp(prefix="tessera-webp-")
        path = os.path.join(work, "phone_photo.webp")
        picture = Image.new("RGB", (480, 360), (220, 30, 30))
        picture.paste((30, 60, 220), (0, 180, 480, 360))
        picture.save(path, "WEBP", quality=80)
        page = browser.new_page()
        page.viewport(1280, 720)
        if not self.play(page, scenario("menu.txt", "game_menu.txt"), "WebP picture"):
            return
        page.wait_frames(3)
        picker = page.send("Runtime.evaluate", {"expression": "document.getElementById('picker')"})
        page.send("DOM.setFileInputFiles", {"files": [path], "objectId": picker["result"]["objectId"]})
        page.wait_frames(20)
        lines = [t for _, t in page.console() if "phone_photo" in t]
        self.check(any("added as" in t for t in lines) and not any("not " in t for t in lines),
                   "WebP picture: the page's file picker adds it (%s)" % (lines[-1:] or "no console line"))
        thumbs = [o for o in self.objects(self.dump(page))
                  if o["name"] == "Thumb_my_phone_photo" and o["activeInHierarchy"]]
        if not self.check(len(thumbs) == 1, "WebP picture: it shows in My pictures"):
            return
        page.wait_frames(5)
        shot = Image.open(self.shot(page, "own_picture_webp.png")).convert("RGB")
        left, top, w, h = thumbs[0]["screenRect"]
        upper = shot.getpixel((int(left + w / 2), int(top + h * 0.3)))
        lower = shot.getpixel((int(left + w / 2), int(top + h * 0.7)))

        def near(a, b):
            return all(abs(x - y) <= 40 for x, y in zip(a, b))
        self.check(near(upper, (220, 30, 30)) and near(lower, (30, 60, 220)),
                   "WebP picture: its thumbnail is red above and blue below (%s, %s)" % (upper, lower))
        self.no_errors(page, "WebP picture")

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
        for w, h in ((200, 120), (230, 150)):
            page.viewport(w, h)
            page.wait_frames(5)
            box = page.eval("(() => { const r = document.getElementById('notice').getBoundingClientRect();"
                            " return [r.left, r.top, r.right, r.bottom]; })()")
            self.check("too small" in self.notice(page) and box[0] >= 0 and box[1] >= 0
                       and box[2] <= w and box[3] <= h,
                       "tiny window %dx%d: the page says so on screen, inside the window (%s)"
                       % (w, h, " ".join("%.0f" % v for v in box)))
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

    # --- installed, offline, on a phone --------------------------------------------------------

    def first_load(self, browser):
        """A first visit at 9 Mbit/s with 60 ms of latency: the bytes on the wire and the time to the
        first main-menu frame, and the compressed copies the server sends."""
        page = browser.new_page()
        page.viewport(390, 844, 3, mobile=True)
        page.send("Network.enable")
        page.send("Network.emulateNetworkConditions", {"offline": False, "latency": 60,
                                                       "downloadThroughput": 9e6 / 8,
                                                       "uploadThroughput": 9e6 / 8})
        mark = len(browser.events)
        if not self.play(page, scenario("menu.txt"), "first load at 9 Mbit/s"):
            return
        at = page.eval("Module.tesseraMenuAt")
        with browser.lock:
            events = [e for e in browser.events[mark:] if e.get("sessionId") == page.session]
        wire = sum(e["params"].get("encodedDataLength", 0) for e in events
                   if e["method"] == "Network.loadingFinished")
        encodings = {}
        for e in events:
            if e["method"] == "Network.responseReceived":
                r = e["params"]["response"]
                headers = {k.lower(): v for k, v in r.get("headers", {}).items()}
                encodings[r["url"].split("?")[0].rsplit("/", 1)[-1]] = headers.get("content-encoding", "")
        self.check(all(encodings.get(f) in ("br", "gzip") for f in ("tessera.wasm", "tessera.data", "tessera.js")),
                   "first load: the server sends the build compressed (%s)" % ", ".join(
                       "%s %s" % (k, v or "plain") for k, v in sorted(encodings.items()) if k.startswith("tessera")))
        self.aims.append(("first download on the wire", wire / 1e6, "MB", 4))
        self.aims.append(("first main-menu frame at 9 Mbit/s, 60 ms", at, "ms", 3000))
        page.send("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                       "downloadThroughput": -1, "uploadThroughput": -1})
        self.no_errors(page, "first load")

    def offline(self, browser):
        """The manifest is found and valid; once the worker keeps the files, a load with the
        network off reaches the main menu and plays a 3 x 3 jigsaw to its end."""
        page = browser.new_page()
        page.viewport(390, 844, 3, mobile=True)
        if not self.play(page, scenario("menu.txt"), "installable"):
            return
        m = page.send("Page.getAppManifest")
        data = json.loads(m.get("data") or "{}")
        sizes = {i.get("sizes") for i in data.get("icons", [])}
        self.check(m.get("url", "").endswith("manifest.webmanifest") and not m.get("errors")
                   and data.get("name") == "Tessera" and data.get("display") == "standalone"
                   and {"192x192", "512x512"} <= sizes and data.get("background_color"),
                   "installable: the manifest is found and valid (%s)" % (m.get("errors") or "no errors"))
        # Every icon the manifest names is a picture of its stated size.
        shown = page.eval("""Promise.all(%s.map((i) => new Promise((ok) => {
                const im = new Image(); im.onload = () => ok(im.width + 'x' + im.height === i.sizes);
                im.onerror = () => ok(false); im.src = i.src; }))).then((all) => all.every(Boolean))"""
                          % json.dumps(data.get("icons", [])))
        self.check(shown, "installable: every icon is there at its size")
        kept = page.wait_for("""navigator.serviceWorker.ready.then((r) => r.active && r.active.state === 'activated')
                .then((on) => on && caches.keys().then((k) => k.filter((n) => !n.startsWith('tessera-assets-')))).then((k) => k && k.length === 1 &&
                  caches.open(k[0]).then((c) => c.keys()).then((r) => r.length))""", 60,
                             "the offline worker's cache")
        self.check(kept >= 5, "offline: the worker keeps the page and its files (%d)" % kept)
        # A board a player starts online fetches its picture's larger copy, which is kept.
        if self.board_by_touch(page, "Thumb_jigsaw_forest", "online board"):
            self.check(self.large_kept(page, "jigsaw_forest"),
                       "offline: the picture's larger copy fetched online is kept for later")
        # The network off: the page's own requests, and the server gone for the worker's.
        page.send("Network.enable")
        page.send("Network.emulateNetworkConditions", {"offline": True, "latency": 0,
                                                       "downloadThroughput": -1, "uploadThroughput": -1})
        self.server_down()
        if self.play(page, scenario("menu.txt"), "offline main menu"):
            self.aims.append(("warm start from the cache", page.eval("Module.tesseraMenuAt"), "ms", 1000))
            self.check(self.window_open(page, "Win_MainMenu"), "offline: the page loads and shows the main menu")
        if self.play(page, scenario("jigsaw3.txt", "solve.txt"), "offline 3 x 3 jigsaw"):
            page.wait_frames(10)
            self.check(self.window_open(page, "Win_GameOver"), "offline: a 3 x 3 jigsaw plays to its end")
            self.shot(page, "offline_game_over.png")
        # The same picture's board started by a player offline has its larger copy from the
        # worker's cache (a scenario's waiting request passes the worker by).
        if self.board_by_touch(page, "Thumb_jigsaw_forest", "offline board"):
            failed = [t for _, t in page.console() if "could not be fetched" in t]
            self.check(not failed, "offline: a board has its picture's larger copy from the cache (%s)"
                       % (failed[:1] or "no failed fetch"))
        self.no_errors(page, "offline")
        # The cache cleared (the worker stays): offline the page says so itself, never the
        # browser's error page; back online the game loads and is kept again.
        page.eval("caches.keys().then((k) => Promise.all(k.map((n) => caches.delete(n))))")
        page.reload()
        own = page.wait_for(page.FRESH + "document.readyState === 'complete' && document.body && "
                            "document.body.innerText", 30, "the page without its files")
        self.check("not kept on this device" in own, "offline with the cache cleared: the game's own page "
                   "says what to do (%s)" % own[:60].replace("\n", " "))
        page.send("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                       "downloadThroughput": -1, "uploadThroughput": -1})
        self.server_up()
        if self.play(page, scenario("menu.txt"), "online again"):
            kept = page.wait_for("caches.keys().then((k) => k.filter((n) => !n.startsWith('tessera-assets-'))).then((k) => k.length === 1 && caches.open(k[0]))"
                                 ".then((c) => c && c.keys()).then((r) => r && r.length >= %d && r.length)"
                                 % kept, 60, "the files kept again")
            self.check(kept, "online again: the game loads and its files are kept again (%d)" % kept)
        self.no_errors(page, "cache cleared")

    def large_kept(self, page, name):
        return page.wait_for("""caches.keys().then((k) => k.find((n) => n.startsWith('tessera-assets-')))
                .then((n) => n && caches.open(n)).then((c) => c && c.match('assets/pictures/large/%s.jpg'))
                .then((r) => !!r)""" % name, 30, "the larger copy in the cache")

    def board_by_touch(self, page, picture, what):
        """The game menu by a scenario, then a tap on the picture as a player's; True once the
        board plays."""
        if not self.play(page, scenario("menu.txt", "game_menu.txt"), what):
            return False
        page.wait_frames(10)
        built = page.eval("Module.tesseraBuilt")
        if not self.check(self.tap(page, picture), "%s: a picture to tap" % what):
            return False
        page.wait_for("Module.tesseraBuilt > %d" % built, 60, "the board's build")
        page.wait_frames(5)
        return True

    def tap(self, page, name, ratio=3):
        node = next((o for o in self.objects(self.dump(page)) if o["name"] == name and o["activeInHierarchy"]), None)
        if node is None:
            return False
        x, y, w, h = (v / ratio for v in node["screenRect"])
        page.touch("touchStart", x + w / 2, y + h / 2)
        page.touch("touchEnd", x + w / 2, y + h / 2)
        return True

    def large_picture(self, browser):
        """A board of a phone's screen that shows more than the packed picture has: the picture's
        larger copy is fetched then and only then, while the game goes on; a fetch that fails
        builds the board with the picture there is and one console line."""
        requests = lambda events: [e["params"]["request"]["url"].split("/assets/", 1)[1] for e in events
                                   if e["method"] == "Network.requestWillBeSent"
                                   and "/assets/pictures/large/" in e["params"]["request"]["url"]]
        for what, blocked in (("fetched", False), ("failed", True)):
            page = browser.new_page()
            page.viewport(390, 844, 3, mobile=True)
            page.send("Network.enable")
            if blocked:
                page.send("Network.setBlockedURLs", {"urls": ["*/assets/pictures/large/*"]})
            mark = len(browser.events)
            if not self.play(page, scenario("menu.txt", "game_menu.txt"), "larger picture " + what):
                continue
            page.wait_frames(10)
            with browser.lock:
                early = requests([e for e in browser.events[mark:] if e.get("sessionId") == page.session])
            self.check(not early, "larger picture %s: the menus fetch none (%s)" % (what, early or "none"))
            # The worker keeps what comes once it looks after the page.
            page.wait_for("navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)",
                          60, "the offline worker")
            built = page.eval("Module.tesseraBuilt")
            if not self.check(self.tap(page, "Thumb_jigsaw_sunset"), "larger picture %s: a picture to tap" % what):
                continue
            page.wait_for("Module.tesseraBuilt > %d" % built, 60, "the board's build")
            page.wait_frames(10)
            with browser.lock:
                asked = requests([e for e in browser.events[mark:] if e.get("sessionId") == page.session])
            lines = [t for _, t in page.console() if "could not be fetched" in t]
            self.check(asked == ["pictures/large/jigsaw_sunset.jpg"],
                       "larger picture %s: the board asks for its picture's larger copy once (%s)" % (what, asked))
            self.check(self.next_move(page, 3) is not None, "larger picture %s: the board plays" % what)
            if blocked:
                self.check(len(lines) == 1, "larger picture failed: one console line says so (%s)" % lines)
                # The browser's own line for the blocked request is the failure itself.
                errors = [t for t in page.errors() if "assets/pictures/large" not in (t or "")
                          and "ERR_BLOCKED_BY_CLIENT" not in (t or "")]
                self.check(not errors, "larger picture failed: no other console error (%s)" % errors[:1])
            else:
                self.check(not lines, "larger picture fetched: no failure line (%s)" % lines)
                self.check(self.large_kept(page, "jigsaw_sunset"), "larger picture fetched: the worker keeps it")
                self.no_errors(page, "larger picture fetched")
            browser.close_pages()

    def new_build(self, browser):
        """A new build arrives while a tab of the old one plays: its worker takes over and drops
        the old cache, the old tab plays on and says once that the new version comes next time."""
        page = browser.new_page()
        page.viewport(844, 390, 3, mobile=True)
        if not self.play(page, scenario("jigsaw3.txt"), "new build"):
            return
        old = page.wait_for("navigator.serviceWorker.ready.then((r) => r.active && r.active.state === 'activated')"
                            ".then((on) => on && caches.keys().then((k) => k.filter((n) => !n.startsWith('tessera-assets-')))).then((k) => k && k.length === 1 && k[0])", 60,
                            "the first build's cache")
        # The next build: the same files but a worker of another version, served from a copy.
        copy = tempfile.mkdtemp(prefix="tessera-newbuild-")
        try:
            shutil.copytree(self.args.web, copy, dirs_exist_ok=True)
            for name in ("sw.js.br", "sw.js.gz"):
                if os.path.exists(os.path.join(copy, name)):
                    os.remove(os.path.join(copy, name))
            with open(os.path.join(copy, "sw.js")) as f:
                worker = f.read()
            with open(os.path.join(copy, "sw.js"), "w") as f:
                f.write(worker.replace('const VERSION = "', 'const VERSION = "next-'))
            self.server_down()
            self.server_up(copy)
            page.eval("navigator.serviceWorker.getRegistration().then((r) => r.update())")
            new = page.wait_for("caches.keys().then((k) => k.filter((n) => !n.startsWith('tessera-assets-'))).then((k) => k.length === 1 && k[0] !== %s && k[0])" % json.dumps(old),
                                60, "the new build's cache")
            page.wait_frames(5)
            lines = [t for _, t in page.console() if "new version" in t]
            self.check(new.startswith("tessera-next-") and len(lines) == 1,
                       "new build: its cache replaces the old one and the open tab says so once (%s)"
                       % (lines[:1] or "no line"))
            move = self.next_move(page, 3)
            placed = self.placed(page)
            if self.check(move is not None, "new build: the old tab has a piece to drag"):
                page.touch("touchStart", *move[0])
                page.wait_frames(2)
                page.send("Input.dispatchTouchEvent", {"type": "touchMove",
                                                       "touchPoints": [{"x": move[1][0], "y": move[1][1], "id": 1}]})
                page.wait_frames(2)
                page.touch("touchEnd", *move[1])
                page.wait_frames(30)
                self.check(self.placed(page) == placed + 1, "new build: the old tab plays on")
        finally:
            self.server_down()
            self.server_up()
            shutil.rmtree(copy, ignore_errors=True)
        self.no_errors(page, "new build")

    def back_key(self, browser):
        """The browser's back on a board opens the pause window, again resumes; the page stays."""
        page = browser.new_page()
        page.viewport(390, 844, 3, mobile=True)
        if not self.play(page, scenario("jigsaw3.txt"), "back on a board"):
            return
        page.wait_frames(10)
        href = page.eval("location.href")
        # The player has touched the page (a browser keeps history entries for such a page).
        page.touch("touchStart", 5, 400)
        page.touch("touchEnd", 5, 400)
        page.wait_frames(5)
        steps = [("history.back()", "Win_Pause", True, "opens the pause window"),
                 ("history.back()", "Win_Pause", False, "again resumes the board"),
                 ("history.back(); history.back()", "Win_Board", True,
                  "twice at once keeps the game")]
        for js, window, shown, what in steps:
            page.eval(js)
            page.wait_frames(40)
            self.check(self.window_open(page, window) == shown and page.eval("location.href") == href
                       and not page.eval("!!window.__tesseraLeaving"),
                       "back on a board: %s and the page stays" % what)
        self.no_errors(page, "back on a board")

    def phone_manners(self, browser):
        """The full-screen button and the wake lock where the browser has them and where it has
        not: either works, or one console line says why, and the game goes on."""
        absent = """delete Element.prototype.requestFullscreen;
                    Object.defineProperty(Navigator.prototype, 'wakeLock', { get: undefined });
                    delete Navigator.prototype.wakeLock;"""
        for what, script in (("present", None), ("absent", absent)):
            page = browser.new_page()
            page.viewport(390, 844, 3, mobile=True)
            if script:
                page.send("Page.addScriptToEvaluateOnNewDocument", {"source": script})
            if not self.play(page, scenario("menu.txt"), "full screen " + what):
                continue
            page.wait_frames(40)
            node = next(o for o in self.objects(self.dump(page)) if o["name"] == "Btn_FullScreen")
            x, y, w, h = (v / 3 for v in node["screenRect"])
            page.touch("touchStart", x + w / 2, y + h / 2)
            page.touch("touchEnd", x + w / 2, y + h / 2)
            page.wait_frames(20)
            lines = [t for _, t in page.console() if "Full screen" in t]
            full = page.eval("!!document.fullscreenElement")
            self.check((full and not lines) or (not full and len(lines) == 1),
                       "full screen %s: the button takes the page to full screen or says why once (%s)"
                       % (what, "full screen" if full else lines[:1]))
            self.check(self.window_open(page, "Win_MainMenu"), "full screen %s: the game goes on" % what)
            if self.play(page, scenario("jigsaw3.txt"), "wake lock " + what):
                page.wait_frames(20)
                awake = page.eval("Module.tesseraAwake()")
                lines = [t for _, t in page.console() if "screen may dim" in t]
                self.check((awake and not lines) or (not awake and len(lines) == 1),
                           "wake lock %s: a board keeps the screen on or says why once (%s)"
                           % (what, "awake" if awake else lines[:1]))
                page.eval("history.back()")
                page.wait_frames(40)
                self.check(self.window_open(page, "Win_Pause") and not page.eval("Module.tesseraAwake()"),
                           "wake lock %s: the pause window lets the screen sleep" % what)
            self.no_errors(page, "phone manners " + what)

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
            # A phone's density: the canvas keeps one pixel per CSS pixel, drawn across all of it,
            # and a tap lands where it is drawn.
            page = browser.new_page()
            page.viewport(390, 844, 3, mobile=True)
            if self.play(page, "frames 2\n", "no WebGL at ratio 3"):
                page.wait_frames(5)
                dump = self.dump(page)
                self.check((dump["screen"]["width"], dump["screen"]["height"]) == (390, 844),
                           "no WebGL at ratio 3: the game draws 390x844 (%dx%d)"
                           % (dump["screen"]["width"], dump["screen"]["height"]))
                play = next(o for o in self.objects(dump) if o["name"] == "Btn_Play")
                x, y, w, h = play["screenRect"]
                page.touch("touchStart", x + w / 2, y + h / 2)
                page.touch("touchEnd", x + w / 2, y + h / 2)
                page.wait_frames(30)
                self.check(self.window_open(page, "Win_MainMenu"), "no WebGL at ratio 3: a tap on Play opens the main menu")
                page.wait_frames(40)
                web = self.shot(page, "main_menu_no_webgl_ratio3.png")
                small = os.path.join(self.out, "main_menu_no_webgl_ratio3_css.png")
                from PIL import Image  # Debian's python3-pil, which the web build installs
                with Image.open(web) as im:
                    im.convert("RGB").resize((390, 844), Image.BOX).save(small)
                native = self.native(scenario("menu.txt"), 390, 844, "native_main_menu_390x844.png", dpi=96)
                # Scaled up by the browser and down again here, every edge is a little soft: looser
                # limits, still far from a drawing in one corner (a mean of about 30).
                self.same_picture(small, native, "no WebGL at ratio 3: the main menu across the whole canvas",
                                  (8, 5))
            self.no_errors(page, "no WebGL at ratio 3")
        finally:
            browser.close()

    def webgl1_only(self, browser):
        """A page that gives WebGL 1 but not WebGL 2: SDL's renderer draws, with one console line."""
        page = browser.new_page()
        page.viewport(1280, 720)
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": """(() => {
            const get = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                return kind === "webgl2" ? null : get.call(this, kind, ...rest); }; })()"""})
        if self.play(page, scenario("menu.txt"), "WebGL 1 only"):
            page.wait_frames(30)
            lines = [t for _, t in page.console() if "WebGL" in t]
            self.check(len(lines) == 1 and "WebGL 2" in lines[0],
                       "WebGL 1 only: one console line (%s)" % (lines[:2] or "none"))
            self.check(not self.notice(page), "WebGL 1 only: nothing over the canvas")
            web = self.shot(page, "main_menu_webgl1.png")
            native = os.path.join(self.out, "native_main_menu.png")
            if not os.path.exists(native):
                native = self.native(scenario("menu.txt"), 1280, 720, "native_main_menu.png")
            self.same_picture(web, native, "WebGL 1 only: main menu 1280x720")
        self.no_errors(page, "WebGL 1 only")

    def scenario_screenshot(self, browser):
        """A scenario's `screenshot` in the page reads back the frame the page shows."""
        page = browser.new_page()
        page.viewport(390, 844, 3, mobile=True)
        if self.play(page, scenario("menu.txt") + "wait 1\nscreenshot /shot.png\n", "scenario screenshot"):
            data = page.eval("Array.from(Module.FS.readFile('/shot.png'))", timeout=60)
            read = os.path.join(self.out, "scenario_shot.png")
            with open(read, "wb") as f:
                f.write(bytes(data))
            rows = read_png(read)
            self.check((len(rows[0]), len(rows)) == (1170, 2532),
                       "scenario screenshot: the canvas's device pixels (%dx%d)" % (len(rows[0]), len(rows)))
            page.wait_frames(5)
            self.same_picture(read, self.shot(page, "scenario_shot_page.png"),
                              "scenario screenshot: the frame read back is the one shown")
        self.no_errors(page, "scenario screenshot")

    def seams(self, browser):
        """At the closest zoom of a phone's screen the pieces are interpolated: two pieces that lie
        fitted at their places show no table and no darker line where they meet."""
        page = browser.new_page()
        page.viewport(390, 844, 3, mobile=True)
        # The solver places the edge pieces first; stopped after a few seconds, rows of the
        # bottom edge lie fitted (the scenario's line about the unfinished board is expected).
        page.navigate(self.url(scenario("board18.txt") + "solve 4\n"))
        page.wait_for(page.FRESH + "window.Module && Module.tesseraScenario", 240, "seams: the part solve")
        page.wait_frames(5)

        def placed_cells():
            cells, size = {}, None
            for o in self.objects(self.dump(page)):
                if not any(c["type"] == "CellGroup" and c.get("setted") for c in o["components"]):
                    continue
                for child in self.walk(o.get("children", [])):
                    for c in child["components"]:
                        if c["type"] == "Cell" and child.get("screenPoint"):
                            d = c["data"]
                            cells[(d["posX"], d["posY"])] = child["screenPoint"]
                            size = (d["sizeCellX"], d["sizeCellY"])
            return cells, size

        cells, size = placed_cells()
        # Two neighbours in a row with fitted pieces on both outer sides too.
        pair = next(((x, y) for (x, y) in sorted(cells)
                     if all((x + k, y) in cells for k in (-1, 1, 2))), None)
        if not self.check(pair is not None and size, "seams: fitted neighbours after a part solve (%d placed)"
                          % len(cells)):
            return
        a, b = pair, (pair[0] + 1, pair[1])
        first = abs(cells[b][0] - cells[a][0])
        # Two fingers spread over the seam until the view zooms no closer.
        for _ in range(10):
            cells, _ = placed_cells()
            x = (cells[a][0] + cells[b][0]) / 2 / 3
            y = (cells[a][1] + cells[b][1]) / 2 / 3
            page.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [
                {"x": x - 10, "y": y, "id": 1}, {"x": x + 10, "y": y, "id": 2}]})
            for k in range(1, 9):
                d = 10 + 14 * k
                page.send("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [
                    {"x": max(1, x - d), "y": y, "id": 1}, {"x": min(389, x + d), "y": y, "id": 2}]})
                page.wait_frames(1)
            page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            page.wait_frames(3)
        page.wait_frames(10)
        cells, _ = placed_cells()
        (ax, ay), (bx, by) = cells[a], cells[b]
        width = bx - ax
        self.check(width > first * 3, "seams: the view zoomed in on the pair (a piece %.0f px across, was %.0f)"
                   % (width, first))
        rows = read_png(self.shot(page, "seams_closest.png"))
        h, w = len(rows), len(rows[0])
        table = tuple(round(v * 255) for v in (0.08, 0.09, 0.12))  # the screen's background

        def lum(p):
            return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]

        # A line across the seam near the pieces' corners, where their edge is straight (the
        # joint's tab lies about the middle of the edge): the pieces meet at its midpoint.
        mid = (ax + bx) / 2
        bad, looked = [], 0
        for frac in (-0.35, 0.35):
            y = int(round(ay + frac * width * size[1] / size[0]))
            if not 0 <= y < h:
                continue
            line = [rows[y][x] for x in range(max(0, int(ax)), min(w, int(bx)))]
            x0 = max(0, int(ax))
            looked += len(line)
            for x, p in enumerate(line):
                if max(abs(p[k] - table[k]) for k in range(3)) <= 12:
                    bad.append("table at %d,%d" % (x0 + x, y))
            # A seam that lets what lies below through shows as a dark line a few pixels wide: the
            # pixels about the meeting point are no darker than the picture a little to each side.
            m = int(round(mid)) - x0
            near = [lum(p) for p in line[max(0, m - 4):m + 5]]
            sides = [lum(p) for p in line[max(0, m - 14):max(0, m - 9)] + line[m + 10:m + 15]]
            if near and sides and min(near) < 0.8 * min(sides):
                bad.append("a dark line at %d,%d (%.0f beside %.0f)" % (x0 + m, y, min(near), min(sides)))
        self.check(looked > 0 and not bad, "seams: no table and no dark line between fitted pieces at the "
                   "closest zoom (%d pixels looked at%s)" % (looked, ("; " + ", ".join(bad[:4])) if bad else ""))
        self.no_errors(page, "seams")

    def run(self):
        browser = cdp.Browser()
        try:
            for step in (self.main_menu, self.jigsaw_to_game_over, self.touch_drag, self.tall_menus,
                         self.own_picture, self.own_webp, self.board18, self.tiny_window,
                         self.storage_refused, self.storage_full, self.first_load, self.large_picture,
                         self.offline,
                         self.new_build, self.back_key, self.phone_manners, self.seams, self.webgl1_only,
                         self.scenario_screenshot):
                if self.args.only and step.__name__ not in self.args.only:
                    continue
                try:
                    step(browser)
                except cdp.BrowserError as e:
                    self.check(False, "%s: %s" % (step.__name__, e))
                browser.close_pages()
                self.server_up()  # a check that stopped it midway
        finally:
            browser.close()
        try:
            if not self.args.only or "no_webgl" in self.args.only:
                self.no_webgl()
        except cdp.BrowserError as e:
            self.check(False, "no_webgl: %s" % e)
        self.native_figures()
        print("figures (printed, not checked; aims: first frame 1000 ms, a frame of play 4 ms):")
        for name in sorted(self.figures):
            print("  %-36s %8.2f ms" % (name, self.figures[name]))
        print("load figures beside their aims (printed, not checked):")
        for name, value, unit, aim in self.aims:
            print("  %-44s %8.2f %s (aim <= %g %s)" % (name, value, unit, aim, unit))
            self.figures[name] = value
        with open(os.path.join(self.out, "figures.json"), "w") as f:
            json.dump(self.figures, f, indent=1)
        print("screenshots in " + self.out)
        if self.failures:
            print("browser test: %d check(s) failed" % len(self.failures))
            return 1
        return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--web", required=True, help="the web build folder (index.html, tessera.js)")
    parser.add_argument("--native", required=True, help="the native build folder (tessera, tessera_pngdiff)")
    parser.add_argument("--out", required=True, help="where screenshots and figures go")
    parser.add_argument("--only", nargs="*", help="run only these checks (by name), while working on them")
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
