"""Connection pool over the private cluster; one transaction per call."""

import contextlib
import os

import psycopg2
import psycopg2.errors
import psycopg2.extras
import psycopg2.pool

from http_core import bad_request

SCHEMA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "schema")


class Database:
    def __init__(self, dsn):
        self._pool = psycopg2.pool.ThreadedConnectionPool(1, 16, dsn)

    @contextlib.contextmanager
    def transaction(self):
        """Yields a dict cursor; commits on success, rolls back on any error.
        A value the database refuses (too long for an index, out of a column's
        range) is the request's fault: it answers 400, never 500."""
        connection = self._pool.getconn()
        try:
            with connection:
                with connection.cursor(cursor_factory=psycopg2.extras.RealDictCursor) as cursor:
                    yield cursor
        except (psycopg2.DataError, psycopg2.errors.ProgramLimitExceeded) as error:
            raise bad_request(f"The database cannot take a value of this request: {error.pgerror or error}".strip())
        finally:
            self._pool.putconn(connection)

    def fetch_one(self, sql, arguments=()):
        """Runs one statement as its own transaction and gives its first row (a
        dict) or None. One round trip: no BEGIN and COMMIT around it, which a
        single statement does not need to be atomic. Refused values answer 400
        as in transaction()."""
        connection = self._pool.getconn()
        try:
            connection.autocommit = True
            with connection.cursor(cursor_factory=psycopg2.extras.RealDictCursor) as cursor:
                cursor.execute(sql, arguments)
                return cursor.fetchone()
        except (psycopg2.DataError, psycopg2.errors.ProgramLimitExceeded) as error:
            raise bad_request(f"The database cannot take a value of this request: {error.pgerror or error}".strip())
        finally:
            connection.autocommit = False
            self._pool.putconn(connection)

    def apply_schema_files(self):
        """Runs every schema/*.sql file not applied yet, in name order (each module
        owns one); a kept cluster remembers which ran, so each runs once."""
        with self.transaction() as cursor:
            cursor.execute("create table if not exists public.standin_schema_files "
                           "(name text primary key, applied_at timestamptz not null default now())")
            cursor.execute("select name from public.standin_schema_files")
            applied = {row["name"] for row in cursor.fetchall()}
        for name in sorted(os.listdir(SCHEMA_DIR)):
            if name.endswith(".sql") and name not in applied:
                with open(os.path.join(SCHEMA_DIR, name), encoding="utf-8") as f:
                    sql = f.read()
                with self.transaction() as cursor:
                    cursor.execute(sql)
                    cursor.execute("insert into public.standin_schema_files (name) values (%s)", (name,))

    def close(self):
        self._pool.closeall()
