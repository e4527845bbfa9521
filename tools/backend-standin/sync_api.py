"""The sync endpoints: the table sync_rows read through the REST select shape
(GET /rest/v1/sync_rows) and the remote procedure sync_push
(POST /rest/v1/rpc/sync_push), with PostgREST's wire and error shapes.

The account is always the one of the verified access token, never a value of
the request: a request with the API key as its bearer (nobody signed in) reads
no rows and may not push.
"""

import datetime
import json
import re

from http_core import ApiError, Response

ROW_COLUMNS = ("tbl", "uid", "data", "deleted", "updated_at", "seq")
# Each readable column as SQL; updated_at as ISO-8601 in UTC with milliseconds.
COLUMN_SQL = {
    "tbl": "tbl",
    "uid": "uid",
    "data": "data",
    "deleted": "deleted",
    "updated_at": "to_char(updated_at at time zone 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')",
    "seq": "seq",
}
# Each column's value as JSON text, for a row object joined by hand: the same
# bytes json_build_object gives, at a fraction of its cost per row.
COLUMN_JSON = {
    "tbl": "to_json(tbl)::text",
    "uid": "to_json(uid)::text",
    "data": "coalesce(data::text, 'null')",
    "deleted": "deleted::text",
    "updated_at": "'\"' || " + COLUMN_SQL["updated_at"] + " || '\"'",
    "seq": "seq::text",
}
FILTER_OPERATORS = {"eq": "=", "gt": ">", "gte": ">=", "lt": "<", "lte": "<="}
ORDER_PATTERN = re.compile(r"^(\w+)(?:\.(asc|desc))?(?:\.(nullsfirst|nullslast))?$")


# The caller's account, joined into the statement that serves a request: a
# session signed out or revoked gives no row, and the request is refused.
LIVE_SESSION = "from auth.sessions s where s.id = %s and s.revoked_at is null"


def postgrest_error(status, code, message, details=None, hint=None):
    return ApiError(status, {"code": code, "details": details, "hint": hint, "message": message})


def session_gone():
    return postgrest_error(401, "PGRST301", "Session from session_id claim in JWT does not exist")


class SyncApi:
    def __init__(self, db, auth):
        self.db = db
        self.auth = auth

    def register(self, router):
        router.add("GET", "/rest/v1/sync_rows", self.select_rows)
        router.add("POST", "/rest/v1/rpc/sync_push", self.push)

    # ---- the caller's account -------------------------------------------

    def _session(self, request):
        """The session id of the request's verified access token; None for the API
        key (anonymous). Whether that session is still live is asked by the
        statement that serves the request (LIVE_SESSION), in the same round trip."""
        token = request.bearer()
        if not token or token == request.headers.get("apikey"):
            return None
        try:
            claims = self.auth._claims(request)
        except ApiError as error:
            message = error.payload.get("msg") if isinstance(error.payload, dict) else None
            raise postgrest_error(401, "PGRST301", message or "JWT invalid")
        return claims.get("session_id")

    # ---- GET /rest/v1/sync_rows -----------------------------------------

    def select_rows(self, request):
        columns = list(ROW_COLUMNS)
        conditions = []
        arguments = []
        order = "seq asc"
        limit = None
        for name, values in request.query.items():
            value = values[-1]
            if name == "select":
                columns = [column.strip() for column in value.split(",") if column.strip()]
                unknown = [column for column in columns if column not in COLUMN_SQL]
                if unknown or not columns:
                    raise postgrest_error(400, "42703", f"column sync_rows.{(unknown or [''])[0]} does not exist")
            elif name == "order":
                match = ORDER_PATTERN.match(value)
                if not match or match.group(1) not in COLUMN_SQL or match.group(1) == "data":
                    raise postgrest_error(400, "PGRST100", f'"failed to parse order ({value})"')
                nulls = " nulls first" if match.group(3) == "nullsfirst" else " nulls last" if match.group(3) else ""
                order = f"{match.group(1)} {match.group(2) or 'asc'}{nulls}"
            elif name == "limit":
                if not value.isdigit():
                    raise postgrest_error(400, "PGRST100", f'"failed to parse limit ({value})"')
                limit = int(value)
            else:
                operator, _, operand = value.partition(".")
                if name not in COLUMN_SQL or name == "data" or operator not in FILTER_OPERATORS:
                    raise postgrest_error(400, "PGRST100", f'"failed to parse filter ({name}={value})"')
                if name == "seq":
                    try:
                        operand = int(operand)
                    except ValueError:
                        raise postgrest_error(400, "22P02", f'invalid input syntax for type bigint: "{operand}"')
                column = "updated_at" if name == "updated_at" else name
                conditions.append(f"{column} {FILTER_OPERATORS[operator]} %s")
                arguments.append(operand)

        session = self._session(request)
        if session is None:
            return Response(200, [])
        row_object = " || ', ' || ".join(f"'\"{column}\" : ' || {COLUMN_JSON[column]}" for column in columns)
        where = " and ".join(["user_id = s.user_id"] + conditions)
        # The page is joined as text, with the same bytes json_agg would give
        # (", " between the objects). The page is read along the (user_id, seq)
        # index even when the table's statistics are stale, as after a large
        # push: a bitmap scan would read and sort every later row of the
        # account for each page.
        sql = ("set local enable_bitmapscan = off; "
               f"select (select coalesce('[' || string_agg('{{' || {row_object} || '}}', ', ' order by position) || ']', '[]') from ("
               f"select *, row_number() over (order by {order}) as position "
               f"from sync.sync_rows where {where} order by {order}"
               + (" limit %s" if limit is not None else "") + ") page) as body " + LIVE_SESSION)
        found = self.db.fetch_one(sql, arguments + ([limit] if limit is not None else []) + [session])
        if found is None:
            raise session_gone()
        body = found["body"]
        return Response(200, body.encode("utf-8"), headers={"Content-Type": "application/json; charset=utf-8"})

    # ---- POST /rest/v1/rpc/sync_push ------------------------------------

    def push(self, request):
        try:
            body = json.loads(request.body.decode("utf-8")) if request.body else {}
        except (UnicodeDecodeError, ValueError) as error:
            raise postgrest_error(400, "PGRST102", f"Empty or invalid json: {error}")
        rows = body.get("rows") if isinstance(body, dict) else None
        if not isinstance(rows, list):
            raise postgrest_error(404, "PGRST202", "Could not find the function sync.sync_push(rows) in the schema cache")
        for index, row in enumerate(rows):
            _check_change(index, row)
        session = self._session(request)
        if session is None:
            raise postgrest_error(401, "42501", "permission denied for function sync_push")
        # The body as received: checked above, parsed again by PostgreSQL. The
        # session check and the push are one statement, so one transaction.
        found = self.db.fetch_one("select s.user_id, case when %s then sync.push(s.user_id, %s::jsonb -> 'rows') end "
                                  + LIVE_SESSION, (bool(rows), request.body.decode("utf-8"), session))
        if found is None:
            raise session_gone()
        return Response(204)


def _check_change(index, row):
    def refuse(reason):
        raise postgrest_error(400, "22023", f"rows[{index}]: {reason}")

    if not isinstance(row, dict):
        refuse("a change must be an object")
    for key in ("tbl", "uid"):
        if not isinstance(row.get(key), str) or not row[key]:
            refuse(f"{key} must be non-empty text")
    if not isinstance(row.get("deleted"), bool):
        refuse("deleted must be true or false")
    if row.get("data") is not None and not isinstance(row["data"], dict):
        refuse("data must be an object or null")
    stamp = row.get("updated_at")
    try:
        moment = datetime.datetime.fromisoformat(stamp) if isinstance(stamp, str) else None
    except ValueError:
        moment = None
    if moment is None or moment.tzinfo is None:
        refuse("updated_at must be ISO-8601 text with a time zone")
