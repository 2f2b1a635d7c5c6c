#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1: each file, or its brotli or gzip copy beside it when the
browser accepts that encoding (the build makes them). Every answer asks the browser to check back
(no-cache), so a new build is seen at once; the game's offline worker keeps its own copies.

Usage: web_server.py --port P --dir FOLDER"""

import argparse
import email.utils
import functools
import http.server
import os
import sys


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses one)."""
    found = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            k, _, v = p.strip().partition("=")
            if k == "q":
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            found.add(name.strip().lower())
    return found


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".data": "application/octet-stream",
                             ".webmanifest": "application/manifest+json", ".js": "text/javascript"})

    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isfile(path):
            ok = accepted(self.headers.get("Accept-Encoding"))
            for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
                if encoding in ok and os.path.isfile(path + suffix):
                    return self.send_encoded(path, path + suffix, encoding)
        return super().send_head()

    def send_encoded(self, path, encoded, encoding):
        f = open(encoded, "rb")
        stat = os.fstat(f.fileno())
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    f.close()
                    self.send_response(304)
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return None
            except (TypeError, ValueError, OverflowError):
                pass
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f


def server(folder, port=0):
    """A threading server of folder on 127.0.0.1 (port 0: any free one)."""
    handler = functools.partial(Handler, directory=os.path.abspath(folder))
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--dir", required=True)
    args = parser.parse_args()
    try:
        httpd = server(args.dir, args.port)
    except OSError as e:
        print("web_server: port %d on 127.0.0.1: %s" % (args.port, e.strerror), file=sys.stderr)
        return 2
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
