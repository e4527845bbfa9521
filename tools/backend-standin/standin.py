#!/usr/bin/python3
"""Local stand-in of the hosted backend, for development, the local run and tests.

    standin.py --state-dir DIR [--data-dir DIR] [--port N] [--api-key KEY] [--daemon]

Starts a private PostgreSQL cluster, applies schema/*.sql, and serves the
backend's HTTP API on 127.0.0.1 only (port 0 picks a free port). Without
--data-dir the cluster is thrown away at stop; with it, accounts and sessions
(and the key that signs their access tokens) are kept in that folder across
runs. The state folder (private to the user, like the data folder) receives:
    standin.pid   the server's process id (stop it with SIGTERM)
    url           the base URL, once the server answers
    pg_root       the cluster's private folder (removed on stop)
    standin.log   console output in daemon mode (one-time codes appear here)
With --daemon the command returns once the server is ready (exit 0, the URL
on stdout) or has failed to start (exit 1, the log's tail on stderr).

Endpoint modules: auth_api (auth), test_api (test controls). Later modules
(sync, AI) add a class with register(router) and a schema/NN_name.sql file,
and are listed in MODULES below.
"""

import argparse
import os
import signal
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # runs from the source tree: leave no __pycache__ there

from ai_api import AiApi  # noqa: E402
from auth_api import DEFAULT_VERIFY_LIMIT, DEFAULT_VERIFY_WINDOW, AuthApi  # noqa: E402
from db import Database  # noqa: E402
from http_core import Router, StandinServer  # noqa: E402
from pg_cluster import PgCluster  # noqa: E402
from signing_key import fresh_key, kept_key  # noqa: E402
from sync_api import SyncApi  # noqa: E402
from test_api import TestApi  # noqa: E402

DEFAULT_API_KEY = "sb_publishable_localstandin_devkey_00000000000"
DEFAULT_PORT = 54321


def _modules(db, base_url, jwt_key, args):
    auth = AuthApi(db, base_url, jwt_key, otp_lifetime=args.otp_lifetime,
                   verify_limit=args.verify_limit, verify_window=args.verify_window)
    return [
        auth,
        SyncApi(db, auth),
        TestApi(db, base_url),
        AiApi(auth),
    ]


def _write(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def _remove(path):
    try:
        os.remove(path)
    except FileNotFoundError:
        pass


def serve(args, ready):
    """Runs until SIGTERM or SIGINT; calls ready(url) once the server answers."""
    state = os.path.abspath(args.state_dir)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())

    cluster = PgCluster(args.data_dir)
    _write(os.path.join(state, "pg_root"), cluster.root + "\n")
    server = None
    db = None
    try:
        cluster.start()
        _write(os.path.join(state, "postgres.pid"), f"{cluster.postmaster_pid()}\n")
        db = Database(cluster.dsn())
        db.apply_schema_files()
        router = Router()
        server = StandinServer(args.port, router, args.api_key)
        base_url = server.base_url
        # Kept sessions need the key that signed their tokens.
        jwt_key = kept_key(cluster.data_dir) if cluster.persistent else fresh_key()
        for module in _modules(db, lambda: base_url, jwt_key, args):
            module.register(router)
        thread = threading.Thread(target=server.serve_forever, name="http", daemon=True)
        thread.start()
        _write(os.path.join(state, "url"), base_url + "\n")
        print(f"[standin] serving {base_url} (api key from --api-key), database in {cluster.data_dir}"
              f"{' (kept)' if cluster.persistent else ''}", flush=True)
        ready(base_url)
        stop.wait()
        print("[standin] stopping", flush=True)
    finally:
        if server is not None:
            server.shutdown()
            server.server_close()
        if db is not None:
            db.close()
        cluster.stop()
        for name in ("url", "pg_root", "postgres.pid", "standin.pid"):
            _remove(os.path.join(state, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--state-dir", required=True)
    parser.add_argument("--port", type=int, default=DEFAULT_PORT)
    parser.add_argument("--api-key", default=DEFAULT_API_KEY)
    parser.add_argument("--data-dir", help="keep the database in this folder across runs")
    parser.add_argument("--otp-lifetime", type=int, default=3600, help="seconds a one-time code stays valid")
    parser.add_argument("--verify-limit", type=int, default=DEFAULT_VERIFY_LIMIT,
                        help="wrong codes one address may send per window before 429")
    parser.add_argument("--verify-window", type=int, default=DEFAULT_VERIFY_WINDOW,
                        help="seconds of the wrong-code window")
    parser.add_argument("--daemon", action="store_true")
    args = parser.parse_args()
    # The log holds one-time codes: the state folder and its files are the user's alone.
    os.umask(0o077)
    os.makedirs(args.state_dir, mode=0o700, exist_ok=True)
    os.chmod(args.state_dir, 0o700)
    log_path = os.path.join(os.path.abspath(args.state_dir), "standin.log")
    pid_path = os.path.join(os.path.abspath(args.state_dir), "standin.pid")

    if not args.daemon:
        _write(pid_path, f"{os.getpid()}\n")
        serve(args, lambda url: None)
        return 0

    read_end, write_end = os.pipe()
    child = os.fork()
    if child > 0:
        os.close(write_end)
        with os.fdopen(read_end, "r") as pipe:
            message = pipe.read()
        if message.startswith("ready "):
            print(message[6:].strip())
            return 0
        try:
            with open(log_path, encoding="utf-8", errors="replace") as f:
                sys.stderr.write("".join(f.readlines()[-30:]))
        except OSError:
            pass
        sys.stderr.write("backend stand-in failed to start\n")
        os.waitpid(child, 0)
        return 1

    # Daemon: own session, console to the log file, nothing shared with the caller's pipes.
    os.close(read_end)
    os.setsid()
    log = os.open(log_path, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o600)
    os.fchmod(log, 0o600)  # also when an older, readable log was there
    devnull = os.open(os.devnull, os.O_RDONLY)
    os.dup2(devnull, 0)
    os.dup2(log, 1)
    os.dup2(log, 2)
    os.close(devnull)
    os.close(log)
    sys.stdout = os.fdopen(1, "w", buffering=1)
    sys.stderr = os.fdopen(2, "w", buffering=1)
    _write(pid_path, f"{os.getpid()}\n")

    def ready(url):
        os.write(write_end, f"ready {url}\n".encode())
        os.close(write_end)

    try:
        serve(args, ready)
    except Exception:  # noqa: BLE001 - report and end; the parent sees the closed pipe
        import traceback
        traceback.print_exc()
        os._exit(1)
    os._exit(0)


if __name__ == "__main__":
    sys.exit(main())
