#!/usr/bin/env python3
"""The Tandiq program as a user starts it: a real X server (Xvfb) with a window
manager (openbox), the program installed into a folder of its own and started
from another working directory.

usage: runner_process_test.py install <build dir> <install folder>
       runner_process_test.py <install folder> <probe app library> <case>
cases: window, small_screen, close, missing_app, plugin_channel, cycles, damaged_database, layout
"""
import ctypes
import faulthandler
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TITLE = "Tandiq AI"
TIMEOUT = 30.0


def wait_for(condition, timeout=TIMEOUT, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


class Display:
    """A private X display with a window manager, stopped by process id."""

    def __init__(self, screen=(2560, 1600)):
        self.screen = screen
        self.processes = []
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % self.screen,
             "-nolisten", "tcp"],
            pass_fds=(write,), stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not start")
        self.name = f":{number}"
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        # openbox now and then gives up at start when many displays start at
        # once; a second start is a window manager all the same.
        for attempt in range(3):
            with tempfile.TemporaryFile(mode="w+") as log:
                wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                      stdout=subprocess.DEVNULL, stderr=log)
                self.processes.append(wm)

                def managed():
                    return wm.poll() is not None or self.run("wmctrl", "-m").returncode == 0
                wait_for(managed, what="the window manager")
                if wm.poll() is None:
                    return
                log.seek(0)
                failure = f"openbox exited with {wm.returncode}: {log.read()}"
                self.processes.remove(wm)
                print(f"attempt {attempt + 1}: {failure}", file=sys.stderr)
        raise AssertionError(failure)

    def close(self):
        for process in reversed(self.processes):
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def run(self, *command):
        # A tool that hangs on a busy X server counts as a failed try, not a hung test.
        try:
            return subprocess.run(list(command), env=self.env, capture_output=True, text=True,
                                  timeout=TIMEOUT)
        except subprocess.TimeoutExpired as error:
            return subprocess.CompletedProcess(error.cmd, -1, "", "timed out")

    def window_of(self, pid):
        def find():
            listing = self.run("wmctrl", "-lp").stdout.splitlines()
            for line in listing:
                fields = line.split(None, 4)
                if len(fields) == 5 and fields[2] == str(pid) and fields[4] == TITLE:
                    return fields[0]
            return None
        return wait_for(find, what="the program's window")

    def geometry(self, window):
        """(frame x, frame y, client width, client height) in physical pixels."""
        x, y, width, height = self.client_geometry(window)
        left, _, top, _ = self.frame_extents(window)
        return (x - left, y - top, width, height)

    def client_geometry(self, window):
        """(x, y, width, height) of the window's content on the screen."""
        info = self.run("xwininfo", "-id", window).stdout
        values = {}
        for line in info.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                values[key.strip()] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame the window manager draws."""
        extents = self.run("xprop", "-id", window, "_NET_FRAME_EXTENTS").stdout
        return tuple(int(v) for v in extents.split("=")[1].split(","))

    def icon_sizes(self, window):
        """The sizes of the images the window offers as its icon (_NET_WM_ICON)."""
        listing = self.run("xprop", "-len", "100000000", "-id", window, "32c",
                           "_NET_WM_ICON").stdout
        if "=" not in listing:
            return set()
        values = [int(v) for v in listing.split("=", 1)[1].split(",")]
        sizes = set()
        while len(values) >= 2:
            width, height = values[0], values[1]
            sizes.add((width, height))
            values = values[2 + width * height:]
        return sizes


def install(build_dir, prefix):
    subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix],
                   check=True, stdout=subprocess.DEVNULL, timeout=120)
    return os.path.join(prefix, "Tandiq")


def own_copy(installed, prefix):
    """A copy of the shared installation that a case may change: hard links,
    so replacing or removing a file (never writing into one) leaves the
    shared copy as it was."""
    subprocess.run(["cp", "-al", installed, prefix], check=True, timeout=60)
    return os.path.join(prefix, "Tandiq")


class Program:
    def __init__(self, display, executable, home, extra_env=None):
        env = dict(display.env, HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CONFIG_HOME=os.path.join(home, "config"))
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        env.update(extra_env or {})
        # Started from elsewhere: the program finds its parts beside itself.
        self.process = subprocess.Popen([executable], cwd=home, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)

    def finish(self):
        out, err = self.process.communicate(timeout=TIMEOUT)
        return self.process.returncode, out, err


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def case_window(installed, work, display):
    executable = os.path.join(installed, "Tandiq")
    for scale, expected in (("1", (10, 10, 1280, 800)), ("1.5", (15, 15, 1920, 1200))):
        program = Program(display, executable, os.path.join(work, "home" + scale),
                          {"QT_SCALE_FACTOR": scale})
        window = display.window_of(program.process.pid)
        check(display.geometry(window) == expected,
              f"scale {scale}: geometry {display.geometry(window)}, expected {expected}")
        if scale == "1":
            # The program's own icon, in every size of its artwork, not the window manager's.
            sizes = display.icon_sizes(window)
            check(sizes == {(side, side) for side in (16, 24, 32, 48, 64, 128, 256)},
                  f"icon sizes {sizes}")
        display.run("wmctrl", "-i", "-c", window)
        code, _, err = program.finish()
        check(code == 0, f"scale {scale}: exit code {code}: {err}")


def case_small_screen(installed, work, display):
    """On a screen of the window's own size the whole window, frame and all,
    is on the screen, as large as fits."""
    executable = os.path.join(installed, "Tandiq")
    program = Program(display, executable, os.path.join(work, "home"))
    window = display.window_of(program.process.pid)
    screen_width, screen_height = display.screen
    left, right, top, bottom = display.frame_extents(window)
    expected = (0, 0, screen_width - left - right, screen_height - top - bottom)

    def fitted():
        x, y, width, height = display.client_geometry(window)
        return (x - left, y - top, width, height) == expected
    try:
        wait_for(fitted, what="the window inside the screen")
    except AssertionError:
        raise AssertionError(f"frame at {display.geometry(window)} with extents "
                             f"{(left, right, top, bottom)}, expected {expected}")
    display.run("wmctrl", "-i", "-c", window)
    code, _, err = program.finish()
    check(code == 0, f"exit code {code}: {err}")


def case_close(installed, work, display):
    executable = os.path.join(installed, "Tandiq")
    program = Program(display, executable, os.path.join(work, "home"))
    window = display.window_of(program.process.pid)
    display.run("wmctrl", "-i", "-c", window)
    code, _, err = program.finish()
    check(code == 0, f"exit code {code}")
    check(err.strip() == "", f"the program wrote to standard error:\n{err}")


def case_missing_app(installed, work, display):
    executable = own_copy(installed, os.path.join(work, "install"))
    os.remove(os.path.join(work, "install", "data", "libapp.so"))
    program = Program(display, executable, os.path.join(work, "home"))
    code, _, err = program.finish()
    check(code == 1, f"exit code {code}")
    check("application library" in err, f"no clear message: {err!r}")


def case_plugin_channel(installed, probe, work, display):
    executable = own_copy(installed, os.path.join(work, "install"))
    app = os.path.join(work, "install", "data", "libapp.so")
    os.remove(app)  # a hard link to the shared copy: replaced, not written into
    shutil.copy(probe, app)
    program = Program(display, executable, os.path.join(work, "home"),
                      {"PULSE_SERVER": "unix:/nonexistent"})
    code, out, err = program.finish()
    check(code == 0, f"exit code {code}: {err}")
    check(out.strip() == "isSpeaking=false", f"the plug-in did not answer: {out!r} {err!r}")


def case_cycles(installed, work, display):
    executable = os.path.join(installed, "Tandiq")
    home = os.path.join(work, "home")
    # Each cycle starts the program and closes its window through the window
    # manager; a dozen show a start or a close that fails now and then.
    for cycle in range(12):
        program = Program(display, executable, home)
        window = display.window_of(program.process.pid)
        display.run("wmctrl", "-i", "-c", window)
        code, _, err = program.finish()
        check(code == 0, f"cycle {cycle}: exit code {code}: {err}")


def case_damaged_database(installed, work, display):
    """The signed-out database file overwritten with garbage: start-up stops
    with a window that names the file, nothing is written to it, nothing
    escapes unhandled, and quitting ends the program with a failure code."""
    home = os.path.join(work, "home")
    folder = os.path.join(home, "data", "Tandiq", "velvane")
    os.makedirs(folder, mode=0o700)
    database = os.path.join(folder, "velvane.sqlite")
    garbage = bytes((i * 7919 + 13) % 251 for i in range(8192))
    with open(database, "wb") as file:
        file.write(garbage)
    program = Program(display, os.path.join(installed, "Tandiq"), home)
    window = display.window_of(program.process.pid)
    screenshots = os.environ.get("TANDIQ_SCREENSHOT_DIR")
    if screenshots:
        os.makedirs(screenshots, exist_ok=True)
        display.run("import", "-window", window,
                    os.path.join(screenshots, "program_damaged_database.png"))
    display.run("wmctrl", "-i", "-c", window)
    code, _, err = program.finish()
    check(code == 1, f"exit code {code}: {err}")
    check(database in err, f"the log does not name the file: {err!r}")
    check("Unhandled exception" not in err, f"an exception escaped: {err!r}")
    with open(database, "rb") as file:
        check(file.read() == garbage, "the damaged file was written to")
    check(os.listdir(folder) == ["velvane.sqlite"], f"files beside it: {os.listdir(folder)}")


def case_layout(installed, work, display):
    prefix = installed
    for part in ("Tandiq", "libloopcatch_plugin.so", "data/libapp.so",
                 "data/libtandiq_pdf_text.so", "tandiq-speech-check", "libsherpa-onnx-c-api.so",
                 "libonnxruntime.so"):
        check(os.path.isfile(os.path.join(prefix, part)), f"{part} is not installed")
    check(os.listdir(os.path.join(prefix, "models")) == [], "models/ is missing or not empty")
    # Every installed program and library finds what it needs without the build tree.
    env = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
    for part in ("Tandiq", "data/libapp.so", "data/libtandiq_pdf_text.so", "tandiq-speech-check",
                 "libsherpa-onnx-c-api.so"):
        linked = subprocess.run(["ldd", os.path.join(prefix, part)], env=env, cwd=work,
                                capture_output=True, text=True).stdout
        check("not found" not in linked, f"{part} misses a library:\n{linked}")
    speech = ctypes.CDLL(os.path.join(prefix, "libsherpa-onnx-c-api.so"))
    speech.SherpaOnnxGetVersionStr.restype = ctypes.c_char_p
    check(speech.SherpaOnnxGetVersionStr() == b"1.13.8", "the installed speech library")
    # Started from another folder, the program comes up and closes cleanly.
    case_close(installed, work, display)


def main():
    if sys.argv[1] == "install":
        # The fixture that installs once into the folder every case shares.
        build_dir, installed = sys.argv[2:4]
        shutil.rmtree(installed, ignore_errors=True)
        install(build_dir, installed)
        return
    installed, probe, case = sys.argv[1:4]
    # Should anything still hang, show where before CTest's time-out ends the test.
    faulthandler.dump_traceback_later(240, exit=True)
    work = tempfile.mkdtemp(prefix="tandiq-runner-")
    display = Display((1280, 800) if case == "small_screen" else (2560, 1600))
    try:
        if case == "window":
            case_window(installed, work, display)
        elif case == "small_screen":
            case_small_screen(installed, work, display)
        elif case == "close":
            case_close(installed, work, display)
        elif case == "missing_app":
            case_missing_app(installed, work, display)
        elif case == "plugin_channel":
            case_plugin_channel(installed, probe, work, display)
        elif case == "cycles":
            case_cycles(installed, work, display)
        elif case == "damaged_database":
            case_damaged_database(installed, work, display)
        elif case == "layout":
            case_layout(installed, work, display)
        else:
            raise SystemExit(f"unknown case {case}")
    finally:
        display.close()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{case}: passed")


if __name__ == "__main__":
    main()
