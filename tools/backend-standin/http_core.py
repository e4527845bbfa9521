"""The stand-in's HTTP plumbing: a router, request/response values, the API-key
gate and server-sent-event streaming. Endpoint modules (auth, test controls,
later sync and AI) only register handlers here.

A handler takes a Request and returns a Response (or raises ApiError). A
streamed response (server-sent events) gives an iterable of byte chunks; each
chunk is sent as one HTTP chunk and flushed at once. Raising CutStream inside
the iterable drops the connection without the closing chunk, which is what a
cut stream looks like to a client.
"""

import http.server
import ipaddress
import json
import re
import socket
import socketserver
import traceback
import urllib.parse


class ApiError(Exception):
    def __init__(self, status, payload, headers=None):
        super().__init__(f"{status}")
        self.status = status
        self.payload = payload
        self.headers = headers or {}


class CutStream(Exception):
    """Raised inside a streamed body to drop the connection mid-stream."""


# The largest request body taken; the API's bodies are a few kilobytes.
MAX_BODY_BYTES = 1 << 20
# Deeper JSON than any request of the API needs is refused before parsing.
MAX_JSON_DEPTH = 64


def bad_request(msg, error_code="validation_failed", status=400):
    """A malformed request: a 4xx in the auth server's error shape."""
    return ApiError(status, {"code": status, "error_code": error_code, "msg": msg})


def _reject_constant(name):
    raise ValueError(f"{name} is not valid JSON")


def _json_depth_exceeds(text, limit):
    """Whether brackets nest deeper than `limit` (strings skipped), without recursion."""
    depth = 0
    in_string = False
    escaped = False
    for ch in text:
        if in_string:
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == '"':
                in_string = False
        elif ch == '"':
            in_string = True
        elif ch in "[{":
            depth += 1
            if depth > limit:
                return True
        elif ch in "]}":
            depth -= 1
    return False


def _contains_nul(value):
    """Whether a NUL character hides in any string (key or value) of a JSON value."""
    pending = [value]
    while pending:
        item = pending.pop()
        if isinstance(item, str):
            if "\x00" in item:
                return True
        elif isinstance(item, dict):
            pending.extend(item.keys())
            pending.extend(item.values())
        elif isinstance(item, list):
            pending.extend(item)
    return False


def parse_json_object(body):
    """The request body as a JSON object, or a 400 that says what is wrong with it."""
    try:
        text = body.decode("utf-8")
    except UnicodeDecodeError:
        raise bad_request("Request body is not UTF-8", "bad_json")
    if _json_depth_exceeds(text, MAX_JSON_DEPTH):
        raise bad_request(f"Request body nests JSON deeper than {MAX_JSON_DEPTH} levels", "bad_json")
    try:
        value = json.loads(text, parse_constant=_reject_constant)
    except (ValueError, RecursionError) as error:
        raise bad_request(f"Could not parse request body as JSON: {error}", "bad_json")
    if not isinstance(value, dict):
        raise bad_request("Request body must be a JSON object", "bad_json")
    if _contains_nul(value):
        raise bad_request("Request body must not contain NUL characters", "bad_json")
    return value


def text_field(body, name, required=False):
    """A string field of a JSON body: absent or null gives "", any other type a 400."""
    value = body.get(name)
    if value is None:
        if required:
            raise bad_request(f"{name} is required")
        return ""
    if not isinstance(value, str):
        raise bad_request(f"{name} must be a string")
    return value


def int_field(body, name, default=None, low=None, high=None):
    """An integer field (never a bool or a float); outside [low, high] gives a 400."""
    value = body.get(name)
    if value is None:
        if default is None:
            raise bad_request(f"{name} is required")
        return default
    if isinstance(value, bool) or not isinstance(value, int):
        raise bad_request(f"{name} must be an integer")
    if (low is not None and value < low) or (high is not None and value > high):
        raise bad_request(f"{name} must be between {low} and {high}")
    return value


def bool_field(body, name, default):
    value = body.get(name)
    if value is None:
        return default
    if not isinstance(value, bool):
        raise bad_request(f"{name} must be true or false")
    return value


def auth_error(status, error_code, msg):
    """The auth server's error body: numeric code, machine error code, text."""
    return ApiError(status, {"code": status, "error_code": error_code, "msg": msg})


class Request:
    def __init__(self, method, path, query, headers, body, client, params):
        self.method = method
        self.path = path
        self.query = query  # dict of name -> list of values, in arrival order
        self.headers = headers
        self.body = body
        self.client = client
        self.params = params  # named groups of the route pattern

    def arg(self, name, default=None):
        values = self.query.get(name)
        return values[0] if values else default

    def json(self):
        if not self.body:
            return {}
        return parse_json_object(self.body)

    def bearer(self):
        value = self.headers.get("Authorization", "")
        if value[:7].lower() == "bearer ":
            return value[7:].strip()
        return None


class Response:
    def __init__(self, status=200, body=None, headers=None, stream=None):
        self.status = status
        self.headers = dict(headers or {})
        self.stream = stream
        if body is None:
            self.body = b""
        elif isinstance(body, (bytes, bytearray)):
            self.body = bytes(body)
        else:
            self.body = json.dumps(body, separators=(",", ":")).encode("utf-8")
            self.headers.setdefault("Content-Type", "application/json")

    @staticmethod
    def event_stream(chunks, status=200, headers=None):
        merged = {"Content-Type": "text/event-stream", "Cache-Control": "no-cache"}
        merged.update(headers or {})
        return Response(status=status, headers=merged, stream=chunks)


class Router:
    def __init__(self):
        self._routes = []

    def add(self, method, pattern, handler, needs_api_key=True, loopback_only=False):
        """pattern is a path with optional {name} segments, matched whole."""
        regex = "^" + re.sub(r"\\{(\w+)\\}", r"(?P<\1>[^/]+)", re.escape(pattern)) + "$"
        self._routes.append((method, re.compile(regex), handler, needs_api_key, loopback_only))

    def match(self, method, path):
        allowed = False
        for route_method, regex, handler, needs_key, loopback_only in self._routes:
            found = regex.match(path)
            if not found:
                continue
            if route_method != method:
                allowed = True
                continue
            return handler, found.groupdict(), needs_key, loopback_only
        if allowed:
            raise ApiError(405, {"message": "Method not allowed"})
        raise ApiError(404, {"message": "no Route matched with those values"})


class StandinServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, router, api_key):
        self.router = router
        self.api_key = api_key
        # Loopback only, always: this server must never be reachable from outside.
        super().__init__(("127.0.0.1", port), _Handler)

    @property
    def base_url(self):
        return f"http://127.0.0.1:{self.server_address[1]}"


def _is_loopback(host):
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TandiqStandin/1"
    # A reply's head and body are separate writes: without this the body's last
    # segment waits for the client's delayed acknowledgement of the head.
    disable_nagle_algorithm = True

    def log_message(self, format, *args):  # noqa: A002 - signature of the base class
        # Request lines only; bodies (codes, tokens) are never printed here.
        path = self.path.split("?", 1)[0]
        print(f"[http] {self.command} {path} -> {args[1] if len(args) > 1 else ''}", flush=True)

    def log_request(self, code="-", size="-"):
        self.log_message("%s %s %s", self.requestline, str(code), str(size))

    def _read_body(self):
        """The request's body, whole; a 4xx ApiError when it cannot be read safely."""
        encoding = self.headers.get("Transfer-Encoding")
        if encoding is not None:
            if encoding.strip().lower() != "chunked" or self.headers.get("Content-Length") is not None:
                raise bad_request("Only a chunked Transfer-Encoding without Content-Length is accepted")
            return self._read_chunked()
        lengths = self.headers.get_all("Content-Length") or []
        if not lengths:
            return b""
        if len(lengths) > 1 or not lengths[0].strip().isdigit() or not lengths[0].strip().isascii():
            raise bad_request("Content-Length must be one non-negative whole number")
        length = int(lengths[0].strip())
        if length > MAX_BODY_BYTES:
            raise bad_request(f"Request body is larger than {MAX_BODY_BYTES} bytes", "request_too_large", 413)
        body = self._read_exactly(length)
        if len(body) != length:
            raise bad_request("Request body ended before its Content-Length")
        return body

    def _read_exactly(self, length):
        """Up to `length` bytes of the body (fewer when the client stops). Each
        piece is acknowledged at once: a client that sends its head and body in
        separate writes holds the body's last segment until the segments before
        it are acknowledged, and a delayed acknowledgement costs 40 ms per
        request. Linux drops the quick mode after a while, so it is asked for
        before every read."""
        pieces = []
        remaining = length
        while remaining > 0:
            if hasattr(socket, "TCP_QUICKACK"):
                self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_QUICKACK, 1)
            piece = self.rfile.read1(remaining)
            if not piece:
                break
            pieces.append(piece)
            remaining -= len(piece)
        return b"".join(pieces)

    def _read_chunked(self):
        body = bytearray()
        while True:
            line = self.rfile.readline(1024)
            size_text = line.split(b";", 1)[0].strip()
            try:
                if not line.endswith(b"\n") or not size_text:
                    raise ValueError
                size = int(size_text, 16)
            except ValueError:
                raise bad_request("Malformed chunk size in a chunked body")
            if size == 0:
                break
            if len(body) + size > MAX_BODY_BYTES:
                raise bad_request(f"Request body is larger than {MAX_BODY_BYTES} bytes", "request_too_large", 413)
            chunk = self._read_exactly(size)
            if len(chunk) != size or self.rfile.read(2) != b"\r\n":
                raise bad_request("Malformed chunk in a chunked body")
            body += chunk
        while True:  # trailer fields, up to the empty line
            line = self.rfile.readline(8192)
            if not line.endswith(b"\n"):
                raise bad_request("Malformed trailer of a chunked body")
            if line in (b"\r\n", b"\n"):
                return bytes(body)

    def _dispatch(self):
        parsed = urllib.parse.urlsplit(self.path)
        try:
            body = self._read_body()
        except ApiError as error:
            # What is left of the body cannot be told from the next request.
            self.close_connection = True
            self._send(Response(error.status, error.payload, {"Connection": "close"}))
            return
        try:
            query = urllib.parse.parse_qs(parsed.query, keep_blank_values=True)
            if "\x00" in parsed.path or any("\x00" in name or any("\x00" in v for v in values)
                                             for name, values in query.items()):
                raise bad_request("The address must not contain NUL characters")
            handler, params, needs_key, loopback_only = self.server.router.match(self.command, parsed.path)
            if loopback_only and not _is_loopback(self.client_address[0]):
                raise ApiError(403, {"message": "Test controls answer on loopback only"})
            if needs_key:
                key = self.headers.get("apikey")
                if not key:
                    raise ApiError(401, {"message": "No API key found in request",
                                         "hint": "No `apikey` request header or url param was found."})
                if key != self.server.api_key:
                    raise ApiError(401, {"message": "Invalid API key",
                                         "hint": "Double check your Supabase `anon` or `service_role` API key."})
            request = Request(self.command, parsed.path, query, self.headers, body,
                              self.client_address[0], params)
            response = handler(request)
        except ApiError as error:
            response = Response(error.status, error.payload, error.headers)
        except Exception:  # noqa: BLE001 - any handler fault becomes a 500, the server lives on
            traceback.print_exc()
            response = Response(500, {"code": 500, "error_code": "unexpected_failure",
                                      "msg": "Unexpected failure, please check server logs for more information"})
        self._send(response)

    def _send(self, response):
        self.send_response(response.status)
        for name, value in response.headers.items():
            self.send_header(name, value)
        if response.stream is None:
            self.send_header("Content-Length", str(len(response.body)))
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(response.body)
            return
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        try:
            for chunk in response.stream:
                if chunk:
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
                    self.wfile.flush()
            self.wfile.write(b"0\r\n\r\n")
            self.wfile.flush()
        except CutStream:
            self.close_connection = True
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    do_GET = _dispatch
    do_POST = _dispatch
    do_PATCH = _dispatch
    do_PUT = _dispatch
    do_DELETE = _dispatch
    do_HEAD = _dispatch
