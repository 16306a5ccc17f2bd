"""Serves the built site on 127.0.0.1: each file as brotli or gzip where the browser accepts it and
the build put name.br or name.gz beside it, otherwise as it is.

Usage: python3 serve.py [--port N] SITE   (N 0: any free port; the address is printed once served)
"""
import argparse
import http.server
import os
import posixpath
import shutil
import sys
import urllib.parse

Types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".woff2": "font/woff2",
    ".svg": "image/svg+xml",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".LICENSE": "text/plain; charset=utf-8",
}
Encodings = [("br", ".br"), ("gzip", ".gz")]  # the first the browser accepts is sent


def accepted_encodings(header):
    """The content codings an Accept-Encoding header accepts (those without q=0)."""
    accepted = set()
    for part in header.split(","):
        coding, *parameters = [item.strip() for item in part.split(";")]
        weight = 1.0
        for parameter in parameters:
            name, _, value = parameter.partition("=")
            if name.strip() == "q":
                try:
                    weight = float(value)
                except ValueError:
                    weight = 0.0
        if weight > 0:
            accepted.add(coding.lower())
    return accepted


class SiteHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # one connection for all the page's files
    site = "."

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def site_file(self):
        """The file the request's path names in the site (a folder: its index.html), or None."""
        path = posixpath.normpath(urllib.parse.unquote(urllib.parse.urlsplit(self.path).path))
        parts = [part for part in path.split("/") if part]
        if any(part.startswith(".") for part in parts):
            return None
        file = os.path.join(self.site, *parts)
        if os.path.isdir(file):
            file = os.path.join(file, "index.html")
        return file if os.path.isfile(file) else None

    def answer(self, send_body):
        file = self.site_file()
        if file is None:
            self.send_error(404)
            self.log_message('"%s" 404', self.requestline)
            return
        accepted = accepted_encodings(self.headers.get("Accept-Encoding", ""))
        coding, sent = next(((name, file + suffix) for name, suffix in Encodings
                             if name in accepted and os.path.isfile(file + suffix)), ("", file))
        status = os.stat(sent)
        tag = f'"{status.st_mtime_ns:x}-{status.st_size:x}"'
        fresh = self.headers.get("If-None-Match") == tag
        self.send_response(304 if fresh else 200)
        self.send_header("Content-Type", Types.get(os.path.splitext(file)[1], "application/octet-stream"))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", "no-cache")  # checked again on every use: a rebuilt site shows
        if not fresh:
            self.send_header("Content-Length", str(status.st_size))
        self.end_headers()
        size = 0 if fresh or not send_body else status.st_size
        if size:
            with open(sent, "rb") as body:
                shutil.copyfileobj(body, self.wfile)
        self.log_message('"%s" %d %s %d', self.requestline, 304 if fresh else 200, coding or "identity", size)

    def log_request(self, code="-", size="-"):
        pass  # answer() logs each request with its coding and the bytes of its body


def main():
    parser = argparse.ArgumentParser(description="Serves minpath's built site on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=8080, help="the port to serve on (0: any free one)")
    parser.add_argument("site", help="the built site's folder (build-web/site)")
    options = parser.parse_args()
    SiteHandler.site = os.path.abspath(options.site)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), SiteHandler)
    except (OSError, OverflowError) as error:
        reason = getattr(error, "strerror", None) or str(error)
        print(f"minpath: cannot serve on port {options.port} ({reason}); choose another with --port N",
              file=sys.stderr)
        return 2
    print(f"minpath: http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
