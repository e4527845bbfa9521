#!/usr/bin/env python3
"""A second start of the local run while the first one runs
(scripts/run-installed.sh, which scripts/run.sh ends in): it says so and ends,
and the first one's stand-in, database, log of codes and keyring stay as they
were; once the first has closed, the next run starts normally. The program is
a stand-in script that runs until the test lets it end.

usage: second_run_test.py <source dir>

Runs in a network namespace of its own, where the build's fixed stand-in
address is free whatever else runs on this machine.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "runner"))
from runner_process_test import check, wait_for  # noqa: E402

FAKE_PROGRAM = """#!/bin/bash
# Says it started, then runs until a line comes through the pipe.
echo "$$" >"$TANDIQ_FAKE_STARTED"
read -r _ <"$TANDIQ_FAKE_RELEASE"
"""


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def alive(pid_file):
    pid = read(pid_file).strip()
    return bool(pid) and os.path.exists(f"/proc/{pid}")


def release_program(fifo):
    """Lets the running fake program end; False when none comes to wait.

    The program says it started just before it opens the pipe: on a busy
    machine the test can be quicker, so it waits for the pipe to have its
    reader."""
    def reader_waits():
        try:
            return os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
        except OSError:
            return None
    try:
        fd = wait_for(reader_waits, what="the fake program to wait")
    except AssertionError:
        return False
    os.write(fd, b"done\n")
    os.close(fd)
    return True


def start(command, env):
    """A run of the script; its output is read only once it has ended."""
    return subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True)


def run(source_dir):
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    work = tempfile.mkdtemp(prefix="tq-second-")
    os.chmod(work, 0o755)  # the stand-in's database server may run as its own user
    script = os.path.join(source_dir, "scripts", "run-installed.sh")
    install_dir = os.path.join(work, "install")
    standin_dir = os.path.join(work, "standin")
    secrets_dir = os.path.join(work, "ss")
    started = os.path.join(work, "started")
    release = os.path.join(work, "release")
    os.makedirs(install_dir)
    with open(os.path.join(install_dir, "Tandiq"), "w", encoding="utf-8") as f:
        f.write(FAKE_PROGRAM)
    os.chmod(os.path.join(install_dir, "Tandiq"), 0o755)
    os.mkfifo(release)
    home = os.path.join(work, "home")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               TANDIQ_SECRETS_DIR=secrets_dir, TANDIQ_FAKE_STARTED=started,
               TANDIQ_FAKE_RELEASE=release)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    command = [script, install_dir, standin_dir, os.path.join(work, "standin-data")]
    runs = []
    try:
        first = start(command, env)
        runs.append(first)
        wait_for(lambda: read(started) or first.poll() is not None, timeout=240,
                 what="the first run's program")
        check(first.poll() is None, "the first run ended before its program started")
        log = os.path.join(standin_dir, "standin.log")
        services = {name: read(path) for name, path in [
            ("stand-in", os.path.join(standin_dir, "standin.pid")),
            ("database", os.path.join(standin_dir, "postgres.pid")),
            ("keyring", os.path.join(secrets_dir, "keyring.pid")),
            ("bus", os.path.join(secrets_dir, "dbus.pid"))]}
        log_before = read(log)
        check(log_before, "the stand-in's log is empty")

        second = start(command, env)
        runs.append(second)
        try:
            output, _ = second.communicate(timeout=120)
        except subprocess.TimeoutExpired:
            raise AssertionError("the second run did not end: it started a copy of its own")
        check(second.returncode == 1 and "already running" in output,
              f"the second run answered {second.returncode}:\n{output}")
        for name, pid in services.items():
            check(pid and os.path.exists(f"/proc/{pid.strip()}"), f"the first run's {name} stopped")
        check(read(os.path.join(standin_dir, "standin.pid")) == services["stand-in"],
              "the stand-in was restarted")
        check(read(log).startswith(log_before), "the log of codes was emptied")
        check(first.poll() is None, "the first run ended")

        # The services hold no lock: only the run and its program do.
        stand_in = services["stand-in"].strip()
        held = [os.readlink(f"/proc/{stand_in}/fd/{fd}") for fd in os.listdir(f"/proc/{stand_in}/fd")]
        check(standin_dir + ".lock" not in held, "the stand-in holds the run's lock")

        check(release_program(release), "the first run's program is not waiting")
        output, _ = first.communicate(timeout=120)
        check(first.returncode == 0, f"the first run answered {first.returncode}:\n{output}")
        check(not alive(os.path.join(standin_dir, "standin.pid")), "the stand-in still runs")

        # Closed: the next run starts its services again.
        os.remove(started)
        third = start(command, env)
        runs.append(third)
        wait_for(lambda: read(started) or third.poll() is not None, timeout=240,
                 what="the next run's program")
        check(release_program(release), "the next run's program is not waiting")
        output, _ = third.communicate(timeout=120)
        check(third.returncode == 0, f"the next run answered {third.returncode}:\n{output}")
    finally:
        for each in runs:
            if each.poll() is None:
                release_program(release)
                try:
                    each.wait(120)  # its own exit stops its services
                except subprocess.TimeoutExpired:
                    each.kill()
                    each.wait()
        subprocess.run([os.path.join(source_dir, "scripts", "services", "backend-standin.sh"),
                        "stop", standin_dir], capture_output=True)
        subprocess.run([os.path.join(source_dir, "scripts", "services", "secret-service.sh"),
                        "stop", secrets_dir], capture_output=True)
        shutil.rmtree(work, ignore_errors=True)


def main():
    source_dir = sys.argv[1]
    if os.environ.get("TANDIQ_SECOND_RUN_NAMESPACE") != "1":
        command = ["unshare", "--net", sys.executable, os.path.abspath(__file__)] + sys.argv[1:]
        if os.geteuid() != 0:
            command[1:1] = ["--map-root-user"]
        sys.exit(subprocess.run(command, env=dict(os.environ, TANDIQ_SECOND_RUN_NAMESPACE="1"))
                 .returncode)
    run(source_dir)
    print("e2e.second_run: passed")


if __name__ == "__main__":
    main()
