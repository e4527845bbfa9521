"""Test-only controls under /test/v1/, answered on loopback only.

Every control is scoped to one e-mail address, so tests running in parallel
against one stand-in never disturb each other.
"""

from http_core import ApiError, Response, bad_request, int_field, text_field


def _email(value):
    if value is not None and not isinstance(value, str):
        raise bad_request("email must be a string")
    email = (value or "").strip().lower()
    if not email:
        raise ApiError(400, {"message": "email is required"})
    return email


class TestApi:
    def __init__(self, db, base_url_getter):
        self.db = db
        self._base_url = base_url_getter

    def register(self, router):
        def add(method, path, handler):
            router.add(method, path, handler, needs_api_key=False, loopback_only=True)

        add("GET", "/test/v1/health", lambda request: Response(200, {"ok": True}))
        add("GET", "/test/v1/otp", self.last_code)
        add("POST", "/test/v1/otp/expire", self.expire_code)
        add("POST", "/test/v1/otp/refuse-next", self.refuse_next)
        add("POST", "/test/v1/token-lifetime", self.token_lifetime)

    def last_code(self, request):
        """The pending one-time code of an address, with its e-mailed link."""
        email = _email(request.arg("email"))
        with self.db.transaction() as cursor:
            cursor.execute("select code, link_token, expires_at, expires_at <= now() as expired "
                           "from auth.one_time_codes where email = %s", (email,))
            row = cursor.fetchone()
        if row is None:
            raise ApiError(404, {"message": "no pending code for this address"})
        return Response(200, {
            "email": email,
            "code": row["code"],
            "link": f"{self._base_url()}/auth/v1/verify?token={row['link_token']}&type=magiclink",
            "expires_at": int(row["expires_at"].timestamp()),
            "expired": row["expired"],
        })

    def expire_code(self, request):
        email = _email(request.json().get("email"))
        with self.db.transaction() as cursor:
            cursor.execute("update auth.one_time_codes set expires_at = now() - interval '1 second' "
                           "where email = %s", (email,))
            found = cursor.rowcount
        if not found:
            raise ApiError(404, {"message": "no pending code for this address"})
        return Response(200, {"expired": True})

    def refuse_next(self, request):
        """The next code request for the address gets this status and error."""
        body = request.json()
        email = _email(body.get("email"))
        status = int_field(body, "status", default=429, low=400, high=599)
        error_code = text_field(body, "error_code") or None
        msg = text_field(body, "msg") or "refused"
        with self.db.transaction() as cursor:
            cursor.execute("insert into auth.otp_refusals (email, status, error_code, msg) values (%s, %s, %s, %s) "
                           "on conflict (email) do update set status = excluded.status, "
                           "error_code = excluded.error_code, msg = excluded.msg",
                           (email, status, error_code, msg))
        return Response(200, {"armed": True})

    def token_lifetime(self, request):
        """Access tokens issued for the address from now on live this many seconds."""
        body = request.json()
        email = _email(body.get("email"))
        seconds = int_field(body, "seconds", low=1, high=10 ** 7)
        with self.db.transaction() as cursor:
            cursor.execute("update auth.users set access_token_lifetime = %s where email = %s", (seconds, email))
            found = cursor.rowcount
        if not found:
            raise ApiError(404, {"message": "no user with this address"})
        return Response(200, {"seconds": seconds})
