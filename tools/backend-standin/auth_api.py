"""The auth endpoints (/auth/v1/...), with the hosted auth server's wire shapes.

E-mail one-time codes (printed on the console, and readable through the test
controls), code verification, PKCE (the e-mailed link leads to a redirect with
an auth code that the client exchanges with its code verifier), refresh tokens
that rotate (a used token is refused), sign-out that revokes, the current user,
and anonymous sign-up. Access tokens are HS256 JWTs signed with the key the
stand-in hands over (signing_key.py: kept with kept data, else fresh).
"""

import base64
import collections
import datetime
import ipaddress
import threading
import hashlib
import hmac
import json
import re
import secrets
import time
import urllib.parse
import uuid

from http_core import ApiError, Response, auth_error, bad_request, bool_field, text_field

DEFAULT_ACCESS_TOKEN_LIFETIME = 3600
# Wrong codes one address may send in a window before verification is refused
# with 429, as the hosted auth server limits token verification per address.
DEFAULT_VERIFY_LIMIT = 30
DEFAULT_VERIFY_WINDOW = 300
EMAIL_PATTERN = re.compile(r"^[^@\s]+@[^@\s]+\.[^@\s]+$")


def _b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode("ascii")


def _b64url_decode(text):
    return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))


def _iso(moment):
    if moment is None:
        return None
    return moment.astimezone(datetime.timezone.utc).isoformat().replace("+00:00", "Z")


def _same_text(a, b):
    """Constant-time comparison of two texts, whatever characters they hold."""
    return hmac.compare_digest(a.encode("utf-8"), b.encode("utf-8"))


class WrongCodeLimiter:
    """Counts wrong codes per client address in a sliding window."""

    def __init__(self, limit, window_seconds, clock=time.monotonic):
        self.limit = limit
        self.window = window_seconds
        self._clock = clock
        self._wrong = collections.defaultdict(collections.deque)
        self._lock = threading.Lock()

    def _recent(self, address):
        times = self._wrong[address]
        while times and times[0] <= self._clock() - self.window:
            times.popleft()
        return times

    def check(self, address):
        with self._lock:
            if len(self._recent(address)) >= self.limit:
                raise auth_error(429, "over_request_rate_limit", "Request rate limit reached")

    def note_wrong(self, address):
        with self._lock:
            self._recent(address).append(self._clock())


# The application's own deep-link scheme: the sign-in link hands its code back
# to the application on this machine.
APP_REDIRECT_SCHEME = "tandiq"


def allowed_redirect(url):
    """Whether the e-mailed link may send the browser to `url`: the application's
    deep link or a web address on this machine (loopback), never anywhere a
    link's author chooses."""
    try:
        parts = urllib.parse.urlsplit(url)
        host = parts.hostname
        parts.port  # noqa: B018 - raises ValueError for a port that is not a number
    except ValueError:
        return False
    if parts.scheme == APP_REDIRECT_SCHEME:
        return True
    if parts.scheme not in ("http", "https") or not host or parts.username or parts.password:
        return False
    if host == "localhost":
        return True
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


class AuthApi:
    def __init__(self, db, base_url_getter, jwt_key, otp_lifetime, verify_limit=DEFAULT_VERIFY_LIMIT,
                 verify_window=DEFAULT_VERIFY_WINDOW):
        self.db = db
        self._base_url = base_url_getter
        self.otp_lifetime = otp_lifetime
        self._jwt_key = jwt_key
        self._wrong_codes = WrongCodeLimiter(verify_limit, verify_window)

    def register(self, router):
        router.add("POST", "/auth/v1/otp", self.send_otp)
        router.add("POST", "/auth/v1/verify", self.verify)
        # The e-mailed link is opened in a browser, which sends no API key.
        router.add("GET", "/auth/v1/verify", self.verify_link, needs_api_key=False)
        router.add("POST", "/auth/v1/token", self.token)
        router.add("POST", "/auth/v1/logout", self.logout)
        router.add("GET", "/auth/v1/user", self.get_user)
        router.add("POST", "/auth/v1/signup", self.signup)

    # ---- users and sessions -------------------------------------------------

    def _user_json(self, row):
        return {
            "id": str(row["id"]),
            "aud": "authenticated",
            "role": "authenticated",
            "email": row["email"] or "",
            "email_confirmed_at": _iso(row["email_confirmed_at"]),
            "phone": "",
            "confirmed_at": _iso(row["email_confirmed_at"]),
            "last_sign_in_at": _iso(row["last_sign_in_at"]),
            "app_metadata": {"provider": "email", "providers": ["email"]} if row["email"] else {},
            "user_metadata": row["user_metadata"] or {},
            "identities": [],
            "created_at": _iso(row["created_at"]),
            "updated_at": _iso(row["updated_at"]),
            "is_anonymous": row["is_anonymous"],
        }

    def _jwt(self, claims):
        header = _b64url(json.dumps({"alg": "HS256", "typ": "JWT"}, separators=(",", ":")).encode())
        payload = _b64url(json.dumps(claims, separators=(",", ":")).encode())
        signature = hmac.new(self._jwt_key, f"{header}.{payload}".encode(), hashlib.sha256).digest()
        return f"{header}.{payload}.{_b64url(signature)}"

    def _issue(self, cursor, user, session_id, parent=None):
        """Makes an access token and a new refresh token for a session."""
        now = int(time.time())
        lifetime = user["access_token_lifetime"]
        if lifetime is None:
            lifetime = DEFAULT_ACCESS_TOKEN_LIFETIME
        user_json = self._user_json(user)
        claims = {
            "iss": self._base_url() + "/auth/v1",
            "sub": user_json["id"],
            "aud": "authenticated",
            "exp": now + lifetime,
            "iat": now,
            "email": user_json["email"],
            "phone": "",
            "app_metadata": user_json["app_metadata"],
            "user_metadata": user_json["user_metadata"],
            "role": "authenticated",
            "aal": "aal1",
            "amr": [{"method": "anonymous" if user["is_anonymous"] else "otp", "timestamp": now}],
            "session_id": str(session_id),
            "is_anonymous": user["is_anonymous"],
        }
        refresh_token = secrets.token_urlsafe(16)
        cursor.execute("insert into auth.refresh_tokens (token, session_id, parent) values (%s, %s, %s)",
                       (refresh_token, session_id, parent))
        return {
            "access_token": self._jwt(claims),
            "token_type": "bearer",
            "expires_in": lifetime,
            "expires_at": now + lifetime,
            "refresh_token": refresh_token,
            "user": user_json,
        }

    def _start_session(self, cursor, user_id):
        cursor.execute("update auth.users set last_sign_in_at = now(), updated_at = now() "
                       "where id = %s returning *", (user_id,))
        user = cursor.fetchone()
        cursor.execute("insert into auth.sessions (user_id) values (%s) returning id", (user_id,))
        session_id = cursor.fetchone()["id"]
        return self._issue(cursor, user, session_id)

    def _claims(self, request):
        """The verified claims of the request's bearer token, or an auth error."""
        token = request.bearer()
        if not token:
            raise auth_error(401, "no_authorization", "This endpoint requires a Bearer token")
        parts = token.split(".")
        try:
            if len(parts) != 3:
                raise ValueError("malformed")
            expected = hmac.new(self._jwt_key, f"{parts[0]}.{parts[1]}".encode(), hashlib.sha256).digest()
            if not hmac.compare_digest(expected, _b64url_decode(parts[2])):
                raise ValueError("signature")
            claims = json.loads(_b64url_decode(parts[1]))
        except (ValueError, TypeError):
            raise auth_error(403, "bad_jwt", "invalid JWT: unable to parse or verify signature, "
                                             "signature is invalid")
        if claims.get("exp", 0) <= time.time():
            raise auth_error(403, "bad_jwt", "invalid JWT: unable to parse or verify signature, "
                                             "token has invalid claims: token is expired")
        return claims

    def verified_claims(self, request):
        """The claims of the request's bearer token when it belongs to a live
        session; the auth server's error otherwise (for other endpoint modules)."""
        claims = self._claims(request)
        with self.db.transaction() as cursor:
            self._live_session(cursor, claims)
        return claims

    def _live_session(self, cursor, claims):
        cursor.execute("select s.id, s.user_id from auth.sessions s where s.id = %s and s.revoked_at is null",
                       (claims.get("session_id"),))
        session = cursor.fetchone()
        if session is None:
            raise auth_error(403, "session_not_found", "Session from session_id claim in JWT does not exist")
        return session

    # ---- endpoints ---------------------------------------------------------

    def send_otp(self, request):
        body = request.json()
        email = text_field(body, "email").strip().lower()
        if not email:
            raise auth_error(422, "validation_failed", "Only an email address or phone number should be provided")
        if len(email) > 254 or not EMAIL_PATTERN.match(email):
            raise auth_error(400, "validation_failed", "Unable to validate email address: invalid format")
        create_user = bool_field(body, "create_user", True)
        data = body.get("data")
        if data is not None and not isinstance(data, dict):
            raise bad_request("data must be a JSON object")
        challenge = text_field(body, "code_challenge")
        method = text_field(body, "code_challenge_method").lower()
        if len(challenge) > 128:
            raise bad_request("code_challenge must be at most 128 characters")
        if challenge and method not in ("s256", "plain"):
            raise auth_error(400, "validation_failed", "Code challenge method must be either s256 or plain")
        with self.db.transaction() as cursor:
            cursor.execute("delete from auth.otp_refusals where email = %s returning *", (email,))
            refusal = cursor.fetchone()
            if refusal:
                raise ApiError(refusal["status"], {"code": refusal["status"], "error_code": refusal["error_code"],
                                                   "msg": refusal["msg"]})
            cursor.execute("select * from auth.users where email = %s", (email,))
            user = cursor.fetchone()
            if user is None:
                if not create_user:
                    raise auth_error(422, "otp_disabled", "Signups not allowed for otp")
                metadata = data if isinstance(data, dict) else {}
                cursor.execute("insert into auth.users (email, user_metadata) values (%s, %s) returning *",
                               (email, json.dumps(metadata)))
                user = cursor.fetchone()
            code = f"{secrets.randbelow(10 ** 6):06d}"
            link_token = secrets.token_hex(28)
            cursor.execute(
                "insert into auth.one_time_codes (email, user_id, code, link_token, code_challenge, "
                "code_challenge_method, expires_at) values (%s, %s, %s, %s, %s, %s, "
                "now() + make_interval(secs => %s)) on conflict (email) do update set "
                "code = excluded.code, link_token = excluded.link_token, code_challenge = excluded.code_challenge, "
                "code_challenge_method = excluded.code_challenge_method, expires_at = excluded.expires_at, "
                "created_at = now()",
                (email, user["id"], code, link_token, challenge, method or None, self.otp_lifetime))
        link = f"{self._base_url()}/auth/v1/verify?token={link_token}&type=magiclink"
        print(f"[auth] one-time code for {email}: {code}  (link: {link})", flush=True)
        return Response(200, {})

    def verify(self, request):
        body = request.json()
        kind = text_field(body, "type")
        if kind not in ("email", "magiclink", "signup"):
            raise auth_error(400, "validation_failed", "Verify requires a verification type")
        email = text_field(body, "email").strip().lower()
        token = text_field(body, "token")
        if not email or not token:
            raise auth_error(400, "validation_failed", "Verify requires either a token or a token hash")
        self._wrong_codes.check(request.client)
        with self.db.transaction() as cursor:
            cursor.execute("select *, expires_at <= now() as expired from auth.one_time_codes where email = %s "
                           "for update", (email,))
            pending = cursor.fetchone()
            if pending is None or pending["expired"] or not _same_text(pending["code"], token):
                self._wrong_codes.note_wrong(request.client)
                raise auth_error(403, "otp_expired", "Token has expired or is invalid")
            cursor.execute("delete from auth.one_time_codes where email = %s", (email,))
            cursor.execute("update auth.users set email_confirmed_at = coalesce(email_confirmed_at, now()) "
                           "where id = %s", (pending["user_id"],))
            session = self._start_session(cursor, pending["user_id"])
        return Response(200, session)

    def verify_link(self, request):
        """The e-mailed link: with PKCE it redirects with ?code=<auth code>."""
        token = request.arg("token", "")
        redirect_to = request.arg("redirect_to")
        if not redirect_to or not allowed_redirect(redirect_to):
            # As the hosted server does with an address not on its allow list:
            # the site's own address instead.
            redirect_to = self._base_url()
        with self.db.transaction() as cursor:
            cursor.execute("select *, expires_at <= now() as expired from auth.one_time_codes "
                           "where link_token = %s for update", (token,))
            pending = cursor.fetchone()
            if pending is None or pending["expired"]:
                query = urllib.parse.urlencode({"error": "access_denied", "error_code": "otp_expired",
                                                "error_description": "Email link is invalid or has expired"})
                return Response(303, headers={"Location": f"{redirect_to}#{query}"})
            cursor.execute("delete from auth.one_time_codes where email = %s", (pending["email"],))
            cursor.execute("update auth.users set email_confirmed_at = coalesce(email_confirmed_at, now()) "
                           "where id = %s", (pending["user_id"],))
            if not pending["code_challenge"]:
                raise auth_error(400, "validation_failed", "This stand-in serves links of the PKCE flow only")
            auth_code = uuid.uuid4()
            cursor.execute("insert into auth.flow_states (auth_code, user_id, code_challenge, code_challenge_method, "
                           "expires_at) values (%s, %s, %s, %s, now() + interval '5 minutes')",
                           (str(auth_code), pending["user_id"], pending["code_challenge"],
                            pending["code_challenge_method"]))
        separator = "&" if "?" in redirect_to else "?"
        return Response(303, headers={"Location": f"{redirect_to}{separator}code={auth_code}"})

    def token(self, request):
        grant = request.arg("grant_type")
        body = request.json()
        if grant == "refresh_token":
            return self._refresh(text_field(body, "refresh_token"))
        if grant == "pkce":
            return self._exchange(text_field(body, "auth_code"), text_field(body, "code_verifier"))
        raise auth_error(400, "validation_failed", "unsupported_grant_type")

    def _refresh(self, refresh_token):
        if not refresh_token:
            raise auth_error(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found")
        with self.db.transaction() as cursor:
            cursor.execute("select t.*, s.revoked_at, s.user_id from auth.refresh_tokens t "
                           "join auth.sessions s on s.id = t.session_id where t.token = %s for update of t",
                           (refresh_token,))
            row = cursor.fetchone()
            if row is None or row["revoked_at"] is not None:
                raise auth_error(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found")
            if row["revoked"]:
                raise auth_error(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used")
            cursor.execute("update auth.refresh_tokens set revoked = true where token = %s", (refresh_token,))
            cursor.execute("select * from auth.users where id = %s", (row["user_id"],))
            user = cursor.fetchone()
            session = self._issue(cursor, user, row["session_id"], parent=refresh_token)
        return Response(200, session)

    def _exchange(self, auth_code, verifier):
        if not auth_code or not verifier:
            raise auth_error(400, "validation_failed", "invalid request: both auth code and code verifier should "
                                                       "be non-empty")
        try:
            uuid.UUID(auth_code)
        except ValueError:
            raise auth_error(404, "flow_state_not_found", "invalid flow state, no valid flow state found")
        with self.db.transaction() as cursor:
            cursor.execute("select *, expires_at <= now() as expired from auth.flow_states where auth_code = %s "
                           "for update", (auth_code,))
            flow = cursor.fetchone()
            if flow is None or flow["used"]:
                raise auth_error(404, "flow_state_not_found", "invalid flow state, no valid flow state found")
            if flow["expired"]:
                raise auth_error(403, "flow_state_expired", "Flow state has expired")
            if flow["code_challenge_method"] == "s256":
                computed = _b64url(hashlib.sha256(verifier.encode("ascii", "replace")).digest())
            else:
                computed = verifier
            if not _same_text(computed, flow["code_challenge"]):
                raise auth_error(403, "bad_code_verifier",
                                 "code challenge does not match previously saved code verifier")
            cursor.execute("update auth.flow_states set used = true where auth_code = %s", (auth_code,))
            session = self._start_session(cursor, flow["user_id"])
        return Response(200, session)

    def logout(self, request):
        scope = request.arg("scope", "global")
        if scope not in ("global", "local", "others"):
            raise auth_error(400, "validation_failed", "Unsupported logout scope")
        claims = self._claims(request)
        with self.db.transaction() as cursor:
            session = self._live_session(cursor, claims)
            if scope == "local":
                cursor.execute("update auth.sessions set revoked_at = now() where id = %s", (session["id"],))
            elif scope == "global":
                cursor.execute("update auth.sessions set revoked_at = now() where user_id = %s and "
                               "revoked_at is null", (session["user_id"],))
            else:
                cursor.execute("update auth.sessions set revoked_at = now() where user_id = %s and id <> %s "
                               "and revoked_at is null", (session["user_id"], session["id"]))
        return Response(204)

    def get_user(self, request):
        claims = self._claims(request)
        with self.db.transaction() as cursor:
            session = self._live_session(cursor, claims)
            cursor.execute("select * from auth.users where id = %s", (session["user_id"],))
            user = cursor.fetchone()
        if user is None:
            raise auth_error(403, "user_not_found", "User from sub claim in JWT does not exist")
        return Response(200, self._user_json(user))

    def signup(self, request):
        body = request.json()
        if body.get("email") or body.get("phone") or body.get("password"):
            raise auth_error(422, "email_provider_disabled", "Email signups are disabled")
        data = body.get("data")
        with self.db.transaction() as cursor:
            cursor.execute("insert into auth.users (is_anonymous, user_metadata) values (true, %s) returning id",
                           (json.dumps(data if isinstance(data, dict) else {}),))
            user_id = cursor.fetchone()["id"]
            session = self._start_session(cursor, user_id)
        return Response(200, session)
