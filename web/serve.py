"""Serves the built site: each file as brotli or gzip where the browser accepts it and the build put
name.br or name.gz beside it, otherwise as it is. On 127.0.0.1, or with --lan on every address of
this machine, for a class. One thread answers every connection (asyncio), so a thousand idle ones
cost little; each request must arrive whole within a few seconds and a bounded size, a connection
that takes no answer is dropped, and only files inside the site's folder are sent.

Usage: python3 serve.py [--lan] [--port N] SITE   (N 0: any free port; the addresses are printed)
"""
import argparse
import asyncio
import fcntl
import http
import os
import resource
import socket
import struct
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

HeadBytes = 16384  # a request's line and headers together, at most (a browser sends under 2,000)
RequestSeconds = 5  # for a request to arrive whole, and for the next one on a kept connection
SendSeconds = 10  # for the visitor to take each chunk of an answer
ChunkBytes = 65536
Backlog = 1024  # connections waiting to be taken: a class arriving at once


class Refusal(Exception):
    """A request answered with an error status, after which the connection is closed."""

    def __init__(self, status):
        super().__init__(status)
        self.status = status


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


async def read_head(reader):
    """The request's line and header lines, decoded; [] when the connection ends before one."""
    lines, size = [], 0
    while True:
        try:
            line = await reader.readline()
        except ValueError:  # a line longer than the reader's limit
            raise Refusal(431) from None
        size += len(line)
        if size > HeadBytes:
            raise Refusal(431)
        if not line.endswith(b"\n"):
            return []  # closed in the middle
        line = line.rstrip(b"\r\n").decode("latin-1")
        if line:
            lines.append(line)
        elif lines:
            return lines


def parse_head(lines):
    """The method, the path asked for and the headers (names in lower case) of a request."""
    parts = lines[0].split(" ")
    if len(parts) != 3 or not parts[2].startswith("HTTP/"):
        raise Refusal(400)
    method, target, version = parts
    if version not in ("HTTP/1.0", "HTTP/1.1"):
        raise Refusal(505)
    try:
        path = urllib.parse.urlsplit(target).path  # "/a?b", or the absolute form "http://host/a"
    except ValueError:
        raise Refusal(400) from None
    if not path.startswith("/"):
        raise Refusal(400)
    headers = {"connection": "close" if version == "HTTP/1.0" else ""}  # unless the request says
    for line in lines[1:]:
        name, colon, value = line.partition(":")
        if not colon or not name or name.strip() != name:
            raise Refusal(400)
        headers[name.lower()] = value.strip()
    if method not in ("GET", "HEAD"):
        raise Refusal(405)
    return method, path, headers


def servable(site, file):
    """Whether the file is there and, its symlinks followed, inside the site's folder."""
    return os.path.isfile(file) and os.path.realpath(file).startswith(site + os.sep)


def site_file(site, path):
    """The file a path names in the site (a folder: its index.html), or None."""
    parts = [part for part in urllib.parse.unquote(path).split("/") if part]
    if any(part.startswith(".") or "\0" in part for part in parts):
        return None
    file = os.path.join(site, *parts)
    if os.path.isdir(file):
        file = os.path.join(file, "index.html")
    return file if servable(site, file) else None


def head_bytes(status, headers):
    lines = [f"HTTP/1.1 {status} {http.HTTPStatus(status).phrase}"]
    lines += [f"{name}: {value}" for name, value in headers.items()]
    return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")


def plain_answer(status, closing):
    """An answer that says its status in words; its bytes and the length of its body."""
    body = f"{http.HTTPStatus(status).phrase}\n".encode()
    fields = {"Content-Type": "text/plain; charset=utf-8", "Content-Length": len(body)}
    if closing:
        fields["Connection"] = "close"
    return head_bytes(status, fields) + body, len(body)


def log(peer, line, status, coding, size):
    # Whatever a visitor sent is shown escaped: no control character reaches the terminal.
    print(f'{peer} "{ascii(line)[1:-1]}" {status} {coding} {size}', file=sys.stderr, flush=True)


async def send_file(writer, file):
    with open(file, "rb") as body:
        while chunk := body.read(ChunkBytes):
            writer.write(chunk)
            await asyncio.wait_for(writer.drain(), SendSeconds)


async def answer(site, writer, method, path, headers):
    """Answers one request; the status and the coding sent and the bytes of the body."""
    file = site_file(site, path)
    if file is None:
        data, size = plain_answer(404, closing=False)
        if method == "HEAD":
            data, size = data[:-size], 0
        writer.write(data)
        return 404, "identity", size
    accepted = accepted_encodings(headers.get("accept-encoding", ""))
    coding, sent = next(((name, file + suffix) for name, suffix in Encodings
                         if name in accepted and servable(site, file + suffix)), ("identity", file))
    status = os.stat(sent)
    tag = f'"{status.st_mtime_ns:x}-{status.st_size:x}"'
    fresh = headers.get("if-none-match") == tag
    fields = {"Content-Type": Types.get(os.path.splitext(file)[1], "application/octet-stream")}
    if coding != "identity":
        fields["Content-Encoding"] = coding
    fields |= {"Vary": "Accept-Encoding", "ETag": tag,
               "Cache-Control": "no-cache"}  # checked again on every use: a rebuilt site shows
    if not fresh:
        fields["Content-Length"] = status.st_size
    writer.write(head_bytes(304 if fresh else 200, fields))
    size = 0 if fresh or method == "HEAD" else status.st_size
    if size:
        await send_file(writer, sent)
    return 304 if fresh else 200, coding, size


async def serve_connection(site, reader, writer):
    """Answers the requests of one connection, each within its time, until either side ends it."""
    peer = writer.get_extra_info("peername", ("?",))[0]
    request = "-"
    try:
        while lines := await asyncio.wait_for(read_head(reader), RequestSeconds):
            request = lines[0]
            method, path, headers = parse_head(lines)
            log(peer, request, *await answer(site, writer, method, path, headers))
            request = "-"
            await asyncio.wait_for(writer.drain(), SendSeconds)
            if headers["connection"].lower() == "close" or {"content-length", "transfer-encoding"} & headers.keys():
                break  # asked to close, or a body came that no answer reads
    except Refusal as refusal:
        data, size = plain_answer(refusal.status, closing=True)
        writer.write(data)
        log(peer, request, refusal.status, "identity", size)
    except (asyncio.TimeoutError, OSError):
        writer.transport.abort()  # nothing more is sent, nothing kept for it
    writer.close()


def listening_socket(lan, port):
    """Every address of this machine (IPv6 and IPv4 where it has both), else 127.0.0.1 alone."""
    if not lan:
        return socket.create_server(("127.0.0.1", port), backlog=Backlog)
    if socket.has_dualstack_ipv6():
        return socket.create_server(("", port), family=socket.AF_INET6, backlog=Backlog, dualstack_ipv6=True)
    return socket.create_server(("", port), backlog=Backlog)


def lan_addresses():
    """This machine's addresses on its networks: each interface's IPv4 address, then the global IPv6
    ones (Linux: /proc/net/if_inet6)."""
    found = []
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        for _, name in socket.if_nameindex():
            try:
                request = struct.pack("256s", name.encode()[:15])
                reply = fcntl.ioctl(probe.fileno(), 0x8915, request)  # SIOCGIFADDR
            except OSError:
                continue  # no IPv4 address on it
            address = socket.inet_ntoa(reply[20:24])
            if not address.startswith("127."):
                found.append(address)
    try:
        with open("/proc/net/if_inet6") as table:
            for entry in table:
                digits, _, _, scope, *_ = entry.split()
                if scope == "00":  # global, not link-local nor loopback
                    found.append("[" + socket.inet_ntop(socket.AF_INET6, bytes.fromhex(digits)) + "]")
    except OSError:
        pass
    return found


def links(lan, port):
    addresses = ["127.0.0.1"] + (lan_addresses() if lan else [])
    return [f"http://{address}:{port}/" for address in addresses]


def print_qr_codes(links):
    """Each link as a QR code in characters, for a phone's camera, where python3-qrcode is there."""
    try:
        import qrcode
    except ImportError:
        return
    for link in links:
        print(f"minpath: {link} for a phone's camera:")
        code = qrcode.QRCode(border=2)
        code.add_data(link)
        code.print_ascii(tty=sys.stdout.isatty())  # on a terminal in its own black and white
    sys.stdout.flush()


async def serve(site, server_socket):
    server = await asyncio.start_server(lambda reader, writer: serve_connection(site, reader, writer),
                                        sock=server_socket, limit=HeadBytes)
    async with server:
        await server.serve_forever()


def main():
    parser = argparse.ArgumentParser(description="Serves minpath's built site on 127.0.0.1, or for a class.")
    parser.add_argument("--lan", action="store_true",
                        help="listen on every address of this machine, for the other machines of its network")
    parser.add_argument("--port", type=int, default=8080, help="the port to serve on (0: any free one)")
    parser.add_argument("site", help="the built site's folder (build-web/site)")
    options = parser.parse_args()
    try:
        server_socket = listening_socket(options.lan, options.port)
    except (OSError, OverflowError) as error:
        reason = getattr(error, "strerror", None) or str(error)
        print(f"minpath: cannot serve on port {options.port} ({reason}); choose another with --port N",
              file=sys.stderr)
        return 2
    # A class's browsers open several connections each: as many open files as the system allows.
    _, most = resource.getrlimit(resource.RLIMIT_NOFILE)
    try:
        resource.setrlimit(resource.RLIMIT_NOFILE, (most, most))
    except (ValueError, OSError):
        pass  # the limit as it is
    served = links(options.lan, server_socket.getsockname()[1])
    print("\n".join(f"minpath: {link}" for link in served), flush=True)
    print_qr_codes(served[1:])
    try:
        asyncio.run(serve(os.path.realpath(options.site), server_socket))
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
