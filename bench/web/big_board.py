#!/usr/bin/python3
"""Figures of a big jigsaw in the browser build, reached as a player reaches it on a phone.

Usage: big_board.py --web BUILD_WEB [--out DIR] [--counts 18 50] [--shots]

Headless Chromium at 390 x 844 CSS pixels, device pixel ratio 3, touch. For each count: a fresh
page (its own empty storage and caches) taps Play, Jigsaw, "+" until the count, then a picture,
and measures
  - the build: from the tap on the picture (the page's own touchend time) to the end of the first
    frame in which the board plays (the page's record of each build's end), the larger picture's
    fetch from the local server included;
  - the page's work in a frame while a finger drags a piece: the time the game's frame call takes
    on the page's main thread (update, and the draw's GL calls handed to the browser; not the GPU
    process's own drawing, which SwiftShader does on the CPU here), and the interval between the
    browser's animation frames over the same drag;
  - the memory: the WebAssembly memory's size (it never shrinks, so it holds the build's peak), the
    JavaScript heap (DevTools), and the resident memory of the page's renderer and GPU processes
    (the GPU process holds the textures).
Each figure is printed beside the 18 x 18 one of the same run and its aim. With --shots, the
50 x 50 board's screenshots go to DIR: the whole table, the closest zoom (a pinch), part solved
(the page's scenario runs the solver for some seconds of game time)."""

import argparse
import json
import os
import statistics
import sys
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import cdp  # noqa: E402
import web_server  # noqa: E402

RATIO = 3
AIMS = {"build": ("ms", 3000), "page work": ("ms", 8), "wasm memory": ("MB", 256)}


GL_COUNTERS = """(() => {
  window.__gl = { draws: 0, upload: 0 };
  for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!C) continue;
    for (const name of ["drawArrays", "drawElements"]) {
      const f = C.prototype[name];
      C.prototype[name] = function () { window.__gl.draws++; return f.apply(this, arguments); };
    }
    for (const name of ["texImage2D", "texSubImage2D"]) {
      const f = C.prototype[name];
      C.prototype[name] = function () {
        // (target, level, [internal format | x, y], width, height, ..., pixels) with 9 arguments.
        const a = arguments, sub = name === "texSubImage2D";
        const w = a.length === 9 ? a[sub ? 4 : 3] : 0, h = a.length === 9 ? a[sub ? 5 : 4] : 0;
        window.__gl.upload += (typeof w === "number" && typeof h === "number") ? w * h * 4 : 0;
        return f.apply(this, arguments);
      };
    }
  }
})();"""


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


class Bench:
    def __init__(self, args):
        self.args = args
        self.out = os.path.abspath(args.out)
        os.makedirs(self.out, exist_ok=True)
        self.server = web_server.server(args.web)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d/index.html?seed=7" % self.server.server_address[1]
        self.figures = {}

    # --- the page, as a player touches it ------------------------------------------------------

    def dump(self, page):
        text = page.eval("""(() => { Module.ccall('tessera_dump', 'number', ['string'], ['/dump.json']);
                                     return new TextDecoder().decode(Module.FS.readFile('/dump.json')); })()""",
                         timeout=120)
        return json.loads(text)

    def node(self, page, name):
        for scene in self.dump(page)["scenes"]:
            for o in walk(scene["objects"]):
                if o["name"] == name and o["activeInHierarchy"] and o.get("screenRect"):
                    return o
        return None

    def tap_at(self, page, x, y):
        page.touch("touchStart", x, y)
        page.touch("touchEnd", x, y)

    def tap(self, page, name, frames=6):
        o = self.node(page, name)
        if not o:
            raise cdp.BrowserError("no %s on the screen to tap" % name)
        x, y, w, h = (v / RATIO for v in o["screenRect"])
        self.tap_at(page, x + w / 2, y + h / 2)
        page.wait_frames(frames)

    def count(self, page):
        return self.dump(page)["statics"].get("Game", {}).get("piecesX")

    def next_move(self, page):
        text = page.eval("Module.ccall('tessera_next_move', 'string', [], [])")
        if not text:
            return None
        x1, y1, x2, y2 = (float(v) / RATIO for v in text.split())
        return (x1, y1), (x2, y2)

    def drag(self, page, a, b, steps=8):
        page.touch("touchStart", *a)
        # The press is taken in a frame of its own before the finger moves.
        page.wait_frames(2)
        for i in range(1, steps + 1):
            t = i / steps
            page.send("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [
                {"x": a[0] + (b[0] - a[0]) * t, "y": a[1] + (b[1] - a[1]) * t, "id": 1}]})
            page.wait_frames(1)
        page.touch("touchEnd", *b)
        page.wait_frames(2)

    def metrics(self, page):
        page.send("Performance.enable")
        return {m["name"]: m["value"] for m in page.send("Performance.getMetrics")["metrics"]}

    # --- memory --------------------------------------------------------------------------------

    def processes(self, browser):
        """Resident MB of the page's renderer (the largest of the browser's renderers: the other
        ones are the headless browser's own pages) and of the GPU process."""
        found = {"renderer": 0.0, "gpu-process": 0.0}
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    # Chromium's processes rewrite their titles: the options are one string.
                    cmd = f.read().replace(b"\0", b" ").decode(errors="replace")
                with open("/proc/%s/status" % pid) as f:
                    status = f.read()
            except OSError:
                continue
            if not self.child_of(int(pid), browser.proc.pid):
                continue
            kind = next((a.split("=", 1)[1] for a in cmd.split() if a.startswith("--type=")), None)
            if kind not in found:
                continue
            rss = next((int(l.split()[1]) for l in status.splitlines() if l.startswith("VmRSS:")), 0)
            found[kind] = max(found[kind], rss / 1024.0)
        return found

    @staticmethod
    def child_of(pid, ancestor):
        for _ in range(8):
            try:
                with open("/proc/%d/stat" % pid) as f:
                    pid = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, ValueError, IndexError):
                return False
            if pid == ancestor:
                return True
            if pid <= 1:
                return False
        return False

    def memory(self, page, browser):
        wasm = page.eval("typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : 0") / 1e6
        heap = page.send("Runtime.getHeapUsage")
        procs = self.processes(browser)
        return {"wasm memory": wasm, "JS heap": heap.get("usedSize", 0) / 1e6,
                "renderer RSS": procs.get("renderer", 0), "GPU process RSS": procs.get("gpu-process", 0)}

    # --- one count -----------------------------------------------------------------------------

    def run_count(self, browser, pieces):
        page = browser.new_page()
        page.viewport(390, 844, RATIO, mobile=True)
        page.send("Network.enable")
        # Counts of what the page hands WebGL: draw calls and the bytes of texture uploads.
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": GL_COUNTERS})
        mark = len(browser.events)
        page.navigate(self.base)
        page.wait_for(page.FRESH + "window.Module && Module.tesseraFrames && Module.tesseraFrames.length > 0",
                      120, "the first frame")
        page.wait_frames(20)
        print("  %d x %d: at the title" % (pieces, pieces), flush=True)
        self.tap(page, "Btn_Play", 30)
        self.tap(page, "Btn_Jigsaw", 30)
        for _ in range(40):
            now = self.count(page)
            if now is None or now >= pieces:
                break
            self.tap(page, "Btn_Plus", 3)
        if self.count(page) != pieces:
            raise cdp.BrowserError("the game menu did not reach %d pieces (%s)" % (pieces, self.count(page)))
        before = self.memory(page, browser)
        page.eval("""window.__tapAt = null; window.addEventListener('touchend',
                     () => { if (window.__tapAt === null) window.__tapAt = performance.now(); }, true)""")
        built = page.eval("Module.tesseraBuilt")
        self.tap(page, "Thumb_jigsaw_lake", 0)
        page.wait_for("Module.tesseraBuilt > %d" % built, 120, "the board's build")
        build_ms = page.eval("Module.tesseraBuiltAt - window.__tapAt")
        page.wait_frames(30)
        with browser.lock:
            events = [e for e in browser.events[mark:] if e.get("sessionId") == page.session]
        large = [e["params"]["request"]["url"] for e in events if e["method"] == "Network.requestWillBeSent"
                 and "/assets/pictures/large/" in e["params"]["request"]["url"]]
        if pieces == 50 and self.args.shots:
            page.screenshot(os.path.join(self.out, "web_jigsaw50_whole_full.png"))

        # A finger drags a piece to and fro for 120 frames.
        move = self.next_move(page)
        if not move:
            raise cdp.BrowserError("no piece to drag at %d x %d" % (pieces, pieces))
        (x, y), _ = move
        page.touch("touchStart", x, y)
        page.wait_frames(3)
        page.eval("""window.__raf = []; (function tick(t) { window.__raf.push(t);
                     if (window.__raf.length < 400) requestAnimationFrame(tick); })(performance.now())""")
        first = page.frames()
        gl_before = page.eval("JSON.stringify(window.__gl)")
        metrics_before = self.metrics(page)
        for i in range(120):
            page.send("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [
                {"x": x + 80 * abs((i % 40) - 20) / 20, "y": y + 40 * ((i % 16) / 16), "id": 1}]})
            page.wait_frames(1)
        frames = max(1, page.frames() - first)
        work = page.eval("Module.tesseraFrames.slice(-%d)" % frames)
        metrics_after = self.metrics(page)
        gl_after = json.loads(page.eval("JSON.stringify(window.__gl)"))
        gl_before = json.loads(gl_before)
        task = (metrics_after["TaskDuration"] - metrics_before["TaskDuration"]) * 1000 / frames
        raf = page.eval("window.__raf")
        page.touch("touchEnd", x, y)
        page.wait_frames(5)
        gaps = [b - a for a, b in zip(raf[1:], raf[2:])]
        after = self.memory(page, browser)
        fig = {
            "build": build_ms,
            "page work": statistics.median(work),
            "page work p95": sorted(work)[int(0.95 * (len(work) - 1))],
            "animation frame interval": statistics.median(gaps) if gaps else 0,
            "main-thread task time a frame": task,
            "WebGL draw calls a frame": (gl_after["draws"] - gl_before["draws"]) / frames,
            "texture upload MB a frame": (gl_after["upload"] - gl_before["upload"]) / 1e6 / frames,
            "wasm memory": after["wasm memory"],
            "JS heap": after["JS heap"],
            "renderer RSS": after["renderer RSS"],
            "GPU process RSS": after["GPU process RSS"],
            "renderer RSS at the game menu": before["renderer RSS"],
            "GPU process RSS at the game menu": before["GPU process RSS"],
            "large pictures fetched": len(large),
        }
        errors = page.errors()
        if errors:
            print("  console errors at %d x %d: %s" % (pieces, pieces, errors[:2]))
        if pieces == 50 and self.args.shots:
            self.shots(page)
        browser.close_pages()
        return fig

    # --- the screenshots -----------------------------------------------------------------------

    def shots(self, page):
        # Closest zoom: two fingers spread over a piece until the view zooms no closer.
        move = self.next_move(page)
        (x, y), _ = move
        for _ in range(12):
            points = [{"x": x - 10, "y": y, "id": 1}, {"x": x + 10, "y": y, "id": 2}]
            page.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": points})
            for k in range(1, 9):
                d = 10 + 14 * k
                page.send("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [
                    {"x": max(1, x - d), "y": y, "id": 1}, {"x": min(389, x + d), "y": y, "id": 2}]})
                page.wait_frames(1)
            page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            page.wait_frames(3)
        page.wait_frames(20)
        page.screenshot(os.path.join(self.out, "web_jigsaw50_closest.png"))
        raf = page.eval("""new Promise((done) => { const t = [];
            (function tick(now) { t.push(now); if (t.length < 30) requestAnimationFrame(tick); else done(t); })
            (performance.now()); })""", timeout=120)
        gaps = [b - a for a, b in zip(raf[1:], raf[2:])]
        print("  closest zoom: animation frame interval %.1f ms (median, standing still)" % statistics.median(gaps))
        # Part solved: the page's own scenario runs the solver (pointer input only, as `solve`
        # does) for some seconds of game time on a fresh 50 x 50 board of the same picture and
        # stops there, the board part solved. The finger cannot do it at this zoom: a touch lands
        # on whole CSS pixels, which at the whole table is more than a piece's snap allows.
        text = ("frames 2\nclick Btn_Play\nframes 3\nclick Btn_Jigsaw\nframes 3\n"
                + "click Btn_Plus\n" * 23 + "click Thumb_jigsaw_lake\nwait 1\nsolve %g\n" % self.args.solve_seconds)
        page.navigate(self.base + "&scenario=" + urllib.parse.quote(text))
        # The scenario runs whole inside one frame: the page answers nothing until it is done.
        deadline, done = time.time() + 600, None
        while not done and time.time() < deadline:
            try:
                done = page.eval(page.FRESH + "window.Module && Module.tesseraScenario", timeout=120)
            except cdp.BrowserError:
                time.sleep(1)
        if not done:
            raise cdp.BrowserError("the part-solving scenario did not end")
        # It stops with "not finished" by design; the page's line about it is not the game's.
        page.eval("document.getElementById('notice').style.display = 'none'")
        page.wait_frames(30)
        page.screenshot(os.path.join(self.out, "web_jigsaw50_part_solved_full.png"))
        print("  part solved: the solver for %g s of game time (%s)" % (self.args.solve_seconds, done.get("error")))

    def run(self):
        browser = cdp.Browser(width=390, height=844)
        try:
            for pieces in self.args.counts:
                self.figures[pieces] = self.run_count(browser, pieces)
        finally:
            browser.close()
            self.server.shutdown()
        base = self.figures.get(18)
        print("browser figures at 390 x 844, ratio 3, touch (headless Chromium, SwiftShader):")
        names = list(next(iter(self.figures.values())).keys())
        for pieces, fig in sorted(self.figures.items()):
            print("  %d x %d:" % (pieces, pieces))
            for name in names:
                unit, aim = AIMS.get(name, ("ms" if "work" in name or "interval" in name or "time" in name or name == "build"
                                             else ("" if "fetched" in name or "calls" in name else "MB"), None))
                line = "    %-34s %9.2f %s" % (name, fig[name], unit)
                if base is not None and pieces != 18:
                    line += "   (18 x 18: %.2f %s)" % (base[name], unit)
                if aim is not None and pieces == 50:
                    line += "   aim <= %g %s" % (aim, unit)
                print(line)
        with open(os.path.join(self.out, "big_board_figures.json"), "w") as f:
            json.dump(self.figures, f, indent=1)
        return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--web", required=True, help="the web build folder")
    parser.add_argument("--out", default="build/web-bench", help="where figures and screenshots go")
    parser.add_argument("--counts", type=int, nargs="*", default=[18, 50])
    parser.add_argument("--shots", action="store_true", help="the 50 x 50 screenshots too")
    parser.add_argument("--solve-seconds", type=float, default=20,
                        help="game seconds the solver plays before the part-solved screenshot")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.web, "tessera.wasm")):
        print("big_board: %s has no build; run scripts/web.sh --build-only" % args.web, file=sys.stderr)
        return 2
    try:
        return Bench(args).run()
    except cdp.BrowserError as e:
        print("big_board: " + str(e), file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
