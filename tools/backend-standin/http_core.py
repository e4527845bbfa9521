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
        try:
            value = json.loads(self.body.decode("utf-8"))
        except (UnicodeDecodeError, ValueError) as error:
            raise auth_error(400, "bad_json", f"Could not parse request body as JSON: {error}")
        if not isinstance(value, dict):
            raise auth_error(400, "bad_json", "Request body must be a JSON object")
        return value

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

    def log_message(self, format, *args):  # noqa: A002 - signature of the base class
        # Request lines only; bodies (codes, tokens) are never printed here.
        path = self.path.split("?", 1)[0]
        print(f"[http] {self.command} {path} -> {args[1] if len(args) > 1 else ''}", flush=True)

    def log_request(self, code="-", size="-"):
        self.log_message("%s %s %s", self.requestline, str(code), str(size))

    def _dispatch(self):
        parsed = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        try:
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
            request = Request(self.command, parsed.path,
                              urllib.parse.parse_qs(parsed.query, keep_blank_values=True),
                              self.headers, body, self.client_address[0], params)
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
