"""A private PostgreSQL cluster for the stand-in.

By default the cluster lives only as long as the stand-in: it is created with
initdb in a fresh folder under /tmp (short, so the unix socket path stays under
the 107-byte limit) and removed when it stops; the tests use these throw-away
clusters. Given a data folder, the cluster's data is kept there across runs
(created on the first run, reused after) while its socket still lives in the
fresh /tmp folder. It accepts connections on its unix socket only
(listen_addresses is empty: no TCP at all). PostgreSQL refuses to run as root,
so when the stand-in runs as root the cluster's programs run as the "postgres"
system user.
"""

import glob
import os
import pwd
import shutil
import subprocess
import tempfile


def _postgres_bindir():
    candidates = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"),
                        key=lambda p: int(p.split("/")[4]) if p.split("/")[4].isdigit() else 0)
    if candidates:
        return os.path.dirname(candidates[-1])
    found = shutil.which("initdb")
    if found:
        return os.path.dirname(found)
    raise RuntimeError("PostgreSQL server programs (initdb, pg_ctl) are not installed")


def _server_environment():
    """The server's environment, with the C library told to keep freed memory.
    A sync request parses a body of a hundred kilobytes or more; by default
    each large block goes back to the kernel when freed and the next request
    takes its pages again, one fault per page: about a third of the server's
    time for a push."""
    env = dict(os.environ)
    env.update(MALLOC_MMAP_THRESHOLD_=str(32 << 20), MALLOC_TRIM_THRESHOLD_=str(64 << 20),
               MALLOC_TOP_PAD_=str(16 << 20))
    return env


class PgCluster:
    """initdb + pg_ctl around one private data folder."""

    def __init__(self, data_dir=None):
        self.bindir = _postgres_bindir()
        self.root = tempfile.mkdtemp(prefix="tq-pg-", dir="/tmp")
        self.persistent = data_dir is not None
        self.data_dir = os.path.abspath(data_dir) if data_dir else os.path.join(self.root, "data")
        self.socket_dir = os.path.join(self.root, "sock")
        self.log_file = os.path.join(self.root, "postgres.log")
        self._run_as = None
        self._owner = None
        if os.geteuid() == 0:
            self._run_as = "postgres"
            user = pwd.getpwnam("postgres")
            self._owner = (user.pw_uid, user.pw_gid)
            os.chown(self.root, *self._owner)
        os.chmod(self.root, 0o700)
        self.started = False
        self.created = False  # whether this start made the cluster's data

    def _command(self, args):
        if self._run_as:
            return ["runuser", "-u", self._run_as, "--"] + args
        return args

    def _run(self, args, env=None):
        result = subprocess.run(self._command(args), stdin=subprocess.DEVNULL, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            raise RuntimeError(f"{os.path.basename(args[0])} failed: {result.stdout.strip()}")
        return result.stdout

    def start(self):
        os.makedirs(self.socket_dir, exist_ok=True)
        if self._run_as:
            user = pwd.getpwnam(self._run_as)
            os.chown(self.socket_dir, user.pw_uid, user.pw_gid)
        if not os.path.exists(os.path.join(self.data_dir, "PG_VERSION")):
            os.makedirs(self.data_dir, mode=0o700, exist_ok=True)
            if self._owner:
                os.chown(self.data_dir, *self._owner)
            os.chmod(self.data_dir, 0o700)
            self._run([os.path.join(self.bindir, "initdb"), "-D", self.data_dir, "-U", "postgres",
                       "-A", "trust", "-E", "UTF8", "--no-locale", "--no-instructions"])
            self.created = True
        options = f"-c listen_addresses='' -k {self.socket_dir}"
        if not self.persistent:
            # Throw-away data need not survive a crash: skip the syncs.
            options += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
        self._run([os.path.join(self.bindir, "pg_ctl"), "-D", self.data_dir, "-l", self.log_file,
                   "-o", options, "-w", "-t", "60", "start"], env=_server_environment())
        self.started = True

    def postmaster_pid(self):
        try:
            with open(os.path.join(self.data_dir, "postmaster.pid"), encoding="ascii") as f:
                return int(f.readline().strip())
        except (OSError, ValueError):
            return None

    def dsn(self, dbname="postgres"):
        return f"host={self.socket_dir} dbname={dbname} user=postgres"

    def stop(self):
        if self.started:
            try:
                self._run([os.path.join(self.bindir, "pg_ctl"), "-D", self.data_dir,
                           "-m", "fast", "-w", "-t", "60", "stop"])
            finally:
                self.started = False
        shutil.rmtree(self.root, ignore_errors=True)
