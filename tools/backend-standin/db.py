"""Connection pool over the private cluster; one transaction per call."""

import contextlib
import os

import psycopg2
import psycopg2.extras
import psycopg2.pool

SCHEMA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "schema")


class Database:
    def __init__(self, dsn):
        self._pool = psycopg2.pool.ThreadedConnectionPool(1, 16, dsn)

    @contextlib.contextmanager
    def transaction(self):
        """Yields a dict cursor; commits on success, rolls back on any error."""
        connection = self._pool.getconn()
        try:
            with connection:
                with connection.cursor(cursor_factory=psycopg2.extras.RealDictCursor) as cursor:
                    yield cursor
        finally:
            self._pool.putconn(connection)

    def apply_schema_files(self):
        """Runs every schema/*.sql file in name order (each module owns one)."""
        for name in sorted(os.listdir(SCHEMA_DIR)):
            if name.endswith(".sql"):
                with open(os.path.join(SCHEMA_DIR, name), encoding="utf-8") as f:
                    sql = f.read()
                with self.transaction() as cursor:
                    cursor.execute(sql)

    def close(self):
        self._pool.closeall()
