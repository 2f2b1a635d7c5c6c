#!/usr/bin/python3
"""Makes the browser build small to fetch and able to run offline.

  webpack.py assets SRC_ASSETS DEST SOURCES...
      The folder packed into tessera.data: sounds as they are, the fonts cut to the characters the
      game's text uses (fontTools), the pictures as JPEG (Pillow). Without those modules the files
      are copied as they are, with one line saying so.
      The larger copies of the built-in pictures (pictures/large/) stay out: fetchable.txt in the
      packed folder lists them, and the game fetches one when a board needs it.
  webpack.py finish BUILD_DIR PAGE_DIR [SRC_ASSETS]
      Beside the build: the app icons (drawn here), the manifest, the service worker with the
      build's version and its file list, the page with the files' sizes for its loading bar, the
      files the game fetches when it needs them (assets/pictures/large/, served as they are), and
      gzip and brotli copies of every file worth compressing.

Runs on Debian's own Python (/usr/bin/python3), where Debian's python3-fonttools and python3-pil
are."""

import gzip
import hashlib
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

# The game's colours (src/content/Palette.h): the background, a panel, the accent and the second
# button colour.
BACKGROUND = (0x0E, 0x1A, 0x30)
PANEL = (0x24, 0x3A, 0x63)
ACCENT = (0xEE, 0x7B, 0x3A)
SECONDARY = (0x36, 0x56, 0x8F)
WHITE = (0xFF, 0xFF, 0xFF)

ICON_SIZES = (48, 96, 144, 192, 512)
# Files the page fetches, in the order a first visit needs them; the worker keeps them all.
APP_FILES = ["index.html", "tessera.js", "tessera.wasm", "tessera.data", "manifest.webmanifest"]
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".json")


def say(text):
    print("webpack: " + text, flush=True)


# --- the packed assets ------------------------------------------------------------------------


def used_characters(sources):
    """Every character of the game's sources (its texts live in code), plus printable Latin-1 for
    names the player brings (picture files)."""
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100))
    for root in sources:
        for folder, _, files in os.walk(root):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                        text = f.read()
                    chars.update(c for c in text if ord(c) > 0x7F)
                    # Characters written as escapes: UTF-8 bytes ("\xE2\x88\x92") and \u names.
                    for run in re.findall(r"(?:\\x[0-9A-Fa-f]{2})+", text):
                        chars.update(bytes.fromhex(run.replace("\\x", "")).decode("utf-8", "ignore"))
                    chars.update(chr(int(h, 16)) for h in re.findall(r"\\u([0-9A-Fa-f]{4})", text))
    # The replacement character stands in for bytes that are not UTF-8.
    chars.add("\ufffd")
    return "".join(sorted(chars))


def cut_font(src, dest, text):
    try:
        import logging
        from fontTools import subset
        # Tables it leaves out (a font tool's timestamp) are not news.
        logging.getLogger("fontTools").setLevel(logging.ERROR)
    except ImportError:
        shutil.copyfile(src, dest)
        say("fontTools missing (Debian's python3-fonttools): %s kept whole" % os.path.basename(src))
        return
    options = subset.Options()
    # Hinting and kerning stay: the text looks exactly as with the whole font.
    options.hinting = True
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(src, options)
    sub = subset.Subsetter(options)
    sub.populate(text=text)
    sub.subset(font)
    subset.save_font(font, dest, options)


def to_jpeg(src, dest):
    try:
        from PIL import Image
    except ImportError:
        shutil.copyfile(src, dest[:-4] + ".png")
        say("Pillow missing (Debian's python3-pil): %s kept as PNG" % os.path.basename(src))
        return
    with Image.open(src) as im:
        if im.mode in ("RGBA", "LA") or "transparency" in im.info:
            # A picture with see-through parts keeps them: JPEG has none.
            shutil.copyfile(src, dest[:-4] + ".png")
            return
        # The web's usual quality: a zoomed board shows no difference worth its bytes.
        im.convert("RGB").save(dest, "JPEG", quality=85, subsampling=2, optimize=True)


def fetchable(src):
    """The asset files served beside the page rather than packed, relative to the assets folder."""
    large = os.path.join(src, "pictures", "large")
    if not os.path.isdir(large):
        return []
    return ["pictures/large/" + n for n in sorted(os.listdir(large)) if n.endswith(".jpg")]


def assets(src, dest, sources):
    text = used_characters(sources)
    if os.path.isdir(dest):
        shutil.rmtree(dest)
    for folder, subfolders, files in os.walk(src):
        rel = os.path.relpath(folder, src)
        if rel == "pictures":
            # The larger copies of the built-in pictures stay out of the first download.
            subfolders[:] = [d for d in subfolders if d != "large"]
        out = os.path.join(dest, rel)
        os.makedirs(out, exist_ok=True)
        for name in sorted(files):
            path = os.path.join(folder, name)
            if rel == "fonts" and name.endswith(".ttf"):
                cut_font(path, os.path.join(out, name), text)
            elif rel == "pictures" and name.endswith(".png"):
                to_jpeg(path, os.path.join(out, name[:-4] + ".jpg"))
            else:
                shutil.copyfile(path, os.path.join(out, name))
    with open(os.path.join(dest, "fetchable.txt"), "w") as f:
        f.write("".join(n + "\n" for n in fetchable(src)))
    before = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(src) for f in fs
                 if os.path.basename(d) != "large")
    after = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(dest) for f in fs)
    say("packed assets %.2f MB (from %.2f MB)" % (after / 1e6, before / 1e6))


# --- the icons --------------------------------------------------------------------------------


def png(path, size, pixels):
    """pixels: bytes of size*size RGBA."""
    rows = b"".join(b"\0" + pixels[y * size * 4:(y + 1) * size * 4] for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def icon(size, maskable):
    """The game's mark: four tiles of a picture on the game's background, the last one lifted out
    and turned as a piece in hand. A maskable icon fills its square and keeps the mark inside the
    middle 80 %, where every launcher's mask leaves it whole."""
    s = float(size)
    corner = 0.0 if maskable else 0.18 * s
    mark = 0.52 * s if maskable else 0.66 * s
    tile = mark * 0.47
    gap = mark - 2 * tile
    x0 = (s - mark) / 2
    tiles = [  # (left, top, colour, turn)
        (x0, x0, ACCENT, 0.0),
        (x0 + tile + gap, x0, SECONDARY, 0.0),
        (x0, x0 + tile + gap, SECONDARY, 0.0),
        (x0 + tile + gap + 0.06 * s, x0 + tile + gap + 0.05 * s, WHITE, math.radians(12)),
    ]
    out = bytearray(size * size * 4)

    def rounded(px, py, left, top, w, h, r):
        # Distance-based coverage of a rounded rectangle, for smooth edges at every size.
        cx = min(max(px, left + r), left + w - r)
        cy = min(max(py, top + r), top + h - r)
        d = math.hypot(px - cx, py - cy) - r
        return min(max(0.5 - d, 0.0), 1.0)

    for y in range(size):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            a = rounded(px, py, 0, 0, s, s, corner) if corner else 1.0
            colour = list(BACKGROUND)
            for left, top, col, turn in tiles:
                if turn:
                    # Into the turned tile's own frame.
                    cx, cy = left + tile / 2, top + tile / 2
                    dx, dy = px - cx, py - cy
                    qx = cx + dx * math.cos(turn) + dy * math.sin(turn)
                    qy = cy - dx * math.sin(turn) + dy * math.cos(turn)
                else:
                    qx, qy = px, py
                cover = rounded(qx, qy, left, top, tile, tile, tile * 0.16)
                if cover > 0:
                    colour = [c * (1 - cover) + t * cover for c, t in zip(colour, col)]
            i = (y * size + x) * 4
            out[i:i + 4] = bytes([int(round(colour[0])), int(round(colour[1])), int(round(colour[2])),
                                  int(round(255 * a))])
    return bytes(out)


# --- beside the build -------------------------------------------------------------------------


def hexcolour(rgb):
    return "#%02x%02x%02x" % rgb


def manifest(icons):
    return {
        "name": "Tessera",
        "short_name": "Tessera",
        "description": "Picture puzzles: jigsaw, logic and mosaic.",
        "id": "./",
        "start_url": "./index.html",
        "scope": "./",
        "display": "standalone",
        "orientation": "any",
        "background_color": hexcolour(BACKGROUND),
        "theme_color": hexcolour(BACKGROUND),
        "icons": icons,
    }


def compress(path):
    with open(path, "rb") as f:
        data = f.read()
    with open(path + ".gz", "wb") as f:
        # mtime 0: the same build gives the same bytes.
        f.write(gzip.compress(data, 9, mtime=0))
    brotli = shutil.which("brotli")
    if brotli:
        subprocess.run([brotli, "-f", "-q", "11", "-o", path + ".br", path], check=True)
    elif os.path.exists(path + ".br"):
        os.remove(path + ".br")


def finish(build, page_dir, src_assets=None):
    # The files fetched when a game needs them, served beside the page as they are (JPEG already).
    served = fetchable(src_assets) if src_assets else []
    served_dir = os.path.join(build, "assets")
    if os.path.isdir(served_dir):
        shutil.rmtree(served_dir)
    served_digest = hashlib.sha256()
    for name in served:
        os.makedirs(os.path.dirname(os.path.join(served_dir, name)), exist_ok=True)
        shutil.copyfile(os.path.join(src_assets, name), os.path.join(served_dir, name))
        with open(os.path.join(served_dir, name), "rb") as f:
            served_digest.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    icons_dir = os.path.join(build, "icons")
    os.makedirs(icons_dir, exist_ok=True)
    icons = []
    # Drawn once per size: the icons change only with this file.
    stamp = hashlib.sha256(open(__file__, "rb").read()).hexdigest()[:16]
    stamp_path = os.path.join(icons_dir, ".drawn")
    fresh = not os.path.exists(stamp_path) or open(stamp_path).read() != stamp
    for size in ICON_SIZES:
        for maskable in (False, True):
            name = "icon-%d%s.png" % (size, "-maskable" if maskable else "")
            if fresh or not os.path.exists(os.path.join(icons_dir, name)):
                png(os.path.join(icons_dir, name), size, icon(size, maskable))
            icons.append({"src": "icons/" + name, "sizes": "%dx%d" % (size, size), "type": "image/png",
                          "purpose": "maskable" if maskable else "any"})
    with open(stamp_path, "w") as f:
        f.write(stamp)
    with open(os.path.join(build, "manifest.webmanifest"), "w") as f:
        json.dump(manifest(icons), f, indent=1)

    # The page, with the sizes of what it fetches for its loading bar.
    sizes = {name: os.path.getsize(os.path.join(build, name))
             for name in ("tessera.js", "tessera.wasm", "tessera.data")}
    with open(os.path.join(page_dir, "index.html")) as f:
        page = f.read()
    page = page.replace("/*@SIZES@*/{}", json.dumps(sizes))
    with open(os.path.join(build, "index.html"), "w") as f:
        f.write(page)

    # The build's version: a digest of everything the worker keeps, so any change makes a new one.
    files = APP_FILES + ["icons/" + i["src"].split("/")[1] for i in icons]
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(build, name), "rb") as f:
            digest.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    version = digest.hexdigest()[:16]
    with open(os.path.join(page_dir, "sw.js")) as f:
        worker = f.read()
    worker = worker.replace('"@VERSION@"', json.dumps(version)).replace('["@FILES@"]', json.dumps(files))
    worker = worker.replace('"@SERVED@"', json.dumps(served_digest.hexdigest()[:16]))
    with open(os.path.join(build, "sw.js"), "w") as f:
        f.write(worker)

    for name in files + ["sw.js"]:
        if name.endswith(COMPRESSED) or name == "sw.js":
            compress(os.path.join(build, name))
    wire = sum(os.path.getsize(os.path.join(build, n + ".br"))
               if os.path.exists(os.path.join(build, n + ".br")) else os.path.getsize(os.path.join(build, n))
               for n in APP_FILES)
    say("build %s: first visit fetches %.2f MB compressed; %d files (%.2f MB) fetched when needed"
        % (version, wire / 1e6, len(served),
           sum(os.path.getsize(os.path.join(served_dir, n)) for n in served) / 1e6))


def main(argv):
    if len(argv) >= 4 and argv[1] == "assets":
        assets(argv[2], argv[3], argv[4:])
    elif len(argv) in (4, 5) and argv[1] == "finish":
        finish(argv[2], argv[3], argv[4] if len(argv) == 5 else None)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
