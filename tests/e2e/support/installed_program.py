"""The installed program as scripts/run.sh starts it (scripts/run-installed.sh:
the backend stand-in on the build's address, a keyring, then the program),
under Xvfb with a window manager, driven with the keyboard and read back by
OCR off screenshots and clicked with real mouse events. Shared by the
end-to-end tests that run it.

Each test runs in a network namespace of its own (own_network_namespace),
where the build's fixed stand-in address is free whatever else runs on this
machine.
"""
import json
import os
import re
import subprocess
import sys
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "runner"))
from runner_process_test import Display, check, install, wait_for  # noqa: E402,F401

# One thread: the OCR's thread pool crawls on a busy machine.
OCR_ENV = dict(os.environ, OMP_THREAD_LIMIT="1")
# The theme's accent, the colour of the program's main buttons.
ACCENT = "#FFB547"


def own_network_namespace(script, marker):
    """Runs `script` again in a network namespace of its own (once: `marker`
    names the environment variable that says it already is), and ends with
    its exit code; returns in the namespace, with loopback up."""
    if os.environ.get(marker) == "1":
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
        return
    command = ["unshare", "--net", sys.executable, os.path.abspath(script)] + sys.argv[1:]
    if os.geteuid() != 0:
        command[1:1] = ["--map-root-user"]
    sys.exit(subprocess.run(command, env=dict(os.environ, **{marker: "1"})).returncode)


def check_loopback(base_url):
    parts = urllib.parse.urlsplit(base_url)
    check(parts.hostname == "127.0.0.1" and parts.port,
          f"the build's backend is not on loopback: {base_url}")


def ocr(display, window, picture, *output, psm="3", region=None):
    """Saves the window's picture and runs OCR over it enlarged: the program's
    small interface text reads far more reliably so. Page segmentation `psm`
    3 reads the text in blocks, 11 also finds lone words. With `region` (left,
    top, width, height) only that part is read, at three times its size: a
    short label amid icons reads where it can be lost in the whole window."""
    display.run("import", "-window", window, picture)
    check(os.path.isfile(picture), f"no screenshot {picture}")
    enlarged = picture + ".x2.png"
    resize = ["-resize", "200%"]
    if region:
        left, top, width, height = region
        resize = ["-crop", f"{width}x{height}+{left}+{top}", "+repage", "-resize", "300%"]
    subprocess.run(["convert", picture, *resize, enlarged], check=True, timeout=60)
    return subprocess.run(["tesseract", enlarged, "-", "--psm", psm, *output],
                          capture_output=True, text=True, timeout=60, env=OCR_ENV).stdout


def screen_text(display, window, picture):
    """The words read off the window's picture."""
    return " ".join(ocr(display, window, picture).split())


def wait_for_text(display, window, picture, words, what, timeout=30):
    return wait_for(lambda: words in screen_text(display, window, picture), timeout=timeout,
                    what=what)


def word_boxes(display, window, picture, word, psm="3", region=None):
    """Where `word` reads on the window's picture (or its `region`, as for
    `ocr`), in reading order: left, top, width, height of each in the
    window's coordinates."""
    rows = ocr(display, window, picture, "tsv", psm=psm, region=region).splitlines()
    scale = 3 if region else 2
    left, top = region[:2] if region else (0, 0)
    boxes = []
    for row in rows[1:]:
        fields = row.split("\t")
        if len(fields) == 12 and fields[11] == word:
            x, y, width, height = (int(v) // scale for v in fields[6:10])
            boxes.append((left + x, top + y, width, height))
    return boxes


def word_box(display, window, picture, word):
    """Where `word` first reads on the window's picture: left, top, width, height."""
    boxes = word_boxes(display, window, picture, word)
    if not boxes:
        raise AssertionError(f"no {word!r} on the window")
    return boxes[0]


def click_at(display, window, x, y):
    display.run("xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1")


def click_label(display, window, picture, word):
    """Clicks `word` where it reads leftmost on the window (the navigation's
    entries are left of the pages' texts), lone words counted: a button's
    label stands apart from other text."""
    boxes = word_boxes(display, window, picture, word, psm="11")
    check(boxes, f"no {word!r} on the window")
    left, top, width, height = min(boxes)
    click_at(display, window, left + width // 2, top + height // 2)


def click_word(display, window, picture, word):
    left, top, width, height = word_box(display, window, picture, word)
    click_at(display, window, left + width // 2, top + height // 2)


def accent_box(picture, left, top, height, rows):
    """The box (left, top, width, height) of the accent-coloured pixels in a
    strip of the picture from `left` rightwards, `rows` text heights tall
    around the text at `top`; None when the strip has none."""
    strip_top = max(0, top - height * (rows // 2))
    strip = f"2000x{height * rows}+{left}+{strip_top}"
    box = subprocess.run(["convert", picture, "-crop", strip, "+repage", "-fuzz", "5%", "-fill",
                          "black", "+opaque", ACCENT, "-format", "%@", "info:"],
                         capture_output=True, text=True, check=True, timeout=60).stdout
    width, rest = box.split("x", 1)
    height_found, x, y = (int(v) for v in rest.replace("+", " ").split())
    if int(width) <= 20 or height_found <= 10:
        return None
    return left + x, strip_top + y, int(width), height_found


def accent_box_after(display, window, picture, word, rows=3):
    """The accent-coloured control in the row of `word`, right of it."""
    left, top, _, height = word_box(display, window, picture, word)
    return accent_box(picture, left, top, height, rows)


def click_accent_button_after(display, window, picture, word):
    """Clicks the accent-coloured button in the row of `word`, right of it.
    OCR misreads the dark label on the accent colour, so the button is found
    by its colour in that row instead."""
    box = accent_box_after(display, window, picture, word, rows=5)
    check(box is not None, f"no accent button by {word!r}")
    left, top, width, height = box
    click_at(display, window, left + width // 2, top + height // 2)


def skip_profile_setup(display, window, picture_dir, work):
    """From the resume prompt a new account gets, "Skip for now" (the
    banner's accent button) leads to the mode picker."""
    wait_for_text(display, window, os.path.join(picture_dir, "profile_setup.png"),
                  "Upload your resume first", "the resume prompt")
    click_accent_button_after(display, window, os.path.join(work, "skip.png"), "Upload")
    wait_for_text(display, window, os.path.join(picture_dir, "mode_picker.png"),
                  "What would you like to do?", "the mode picker")


# Real key events (XTEST) to the focused window, as a keyboard gives them: the
# program's window is the only one, and the window manager focuses it.
def type_keys(display, text):
    display.run("xdotool", "type", "--delay", "30", text)


def press(display, *keys):
    for key in keys:
        display.run("xdotool", "key", key)


def backend_call(base_url, api_key, method, path, body=None, bearer=None):
    """A call to the stand-in's API; its JSON answer (None when empty)."""
    headers = {"apikey": api_key}
    if bearer:
        headers["Authorization"] = "Bearer " + bearer
    data = None
    if body is not None:
        data = json.dumps(body).encode()
        headers["Content-Type"] = "application/json"
    request = urllib.request.Request(base_url + path, method=method, data=data, headers=headers)
    with urllib.request.urlopen(request, timeout=10) as response:
        check(200 <= response.status < 300, f"{method} {path} answered {response.status}")
        text = response.read()
    return json.loads(text) if text else None


def create_account(base_url, api_key, email):
    """The account the user signs in to, made through the backend's own API."""
    request = urllib.request.Request(
        base_url + "/auth/v1/otp", method="POST",
        data=json.dumps({"email": email, "create_user": True}).encode(),
        headers={"apikey": api_key, "Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=10) as response:
        check(response.status == 200, f"account not made: {response.status}")


def line_count(path):
    with open(path) as file:
        return len(file.read().splitlines())


def printed_code(log, after, email):
    """The newest one-time code the stand-in printed for `email` after `after` lines."""
    def find():
        with open(log) as file:
            lines = file.read().splitlines()[after:]
        codes = [m.group(1) for line in lines
                 if (m := re.search(rf"one-time code for {re.escape(email)}: (\d{{6}})", line))]
        return codes[-1] if codes else None
    return wait_for(find, what="the stand-in's code")


class InstalledRun:
    """scripts/run-installed.sh over one installation, home folder and
    stand-in folders kept in `work`: started again, it finds what the last
    run kept."""

    def __init__(self, source_dir, build_dir, display, work):
        # The stand-in's database server, run as its own user, keeps its data in here.
        os.chmod(work, 0o755)
        self.source_dir = source_dir
        self.display = display
        self.install_dir = os.path.join(work, "install")
        install(build_dir, self.install_dir)
        self.standin_dir = os.path.join(work, "standin")
        self.standin_data = os.path.join(work, "standin-data")
        home = os.path.join(work, "home")
        os.makedirs(os.path.join(home, "run"), mode=0o700)
        self.home = home
        self.env = dict(display.env, HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"),
                        XDG_DATA_HOME=os.path.join(home, "data"),
                        XDG_CONFIG_HOME=os.path.join(home, "config"),
                        TANDIQ_SECRETS_DIR=os.path.join(work, "ss"))
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.script = None
        self.program = ""

    @property
    def log(self):
        """The stand-in's log, where it prints the sign-in codes."""
        return os.path.join(self.standin_dir, "standin.log")

    def start(self):
        """Starts the run; returns the program's window once it shows."""
        self.script = subprocess.Popen(
            [os.path.join(self.source_dir, "scripts", "run-installed.sh"), self.install_dir,
             self.standin_dir, self.standin_data],
            cwd=self.home, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            text=True)
        self.program = wait_for(self._started_program, timeout=180,
                                what="the stand-in and then the program")
        return self.display.window_of(self.pid())

    def pid(self):
        """The running program's process id."""
        return int(self.program.split()[0])

    def _started_program(self):
        if self.script.poll() is not None:
            raise AssertionError(f"run-installed.sh ended early:\n{self.script.stdout.read()}")
        return subprocess.run(["pgrep", "-P", str(self.script.pid), "-x", "Tandiq"],
                              capture_output=True, text=True).stdout.strip()

    def close(self, window):
        """Closes the window as a user does; the run ends cleanly and its
        stand-in stops with it."""
        self.display.run("wmctrl", "-i", "-c", window)
        output, _ = self.script.communicate(timeout=60)
        check(self.script.returncode == 0, f"exit code {self.script.returncode}:\n{output}")
        check(not os.path.exists(os.path.join(self.standin_dir, "standin.pid")),
              "the stand-in still runs after the program closed")

    def stop(self):
        """Ends whatever still runs, for a test's clean-up."""
        if self.script and self.script.poll() is None:
            # Ending the program lets the script stop its services.
            for pid in self.program.split():
                subprocess.run(["kill", "-TERM", pid])
            try:
                self.script.wait(60)
            except subprocess.TimeoutExpired:
                self.script.kill()
                self.script.wait()
        subprocess.run([os.path.join(self.source_dir, "scripts", "services", "backend-standin.sh"),
                        "stop", self.standin_dir], capture_output=True)

    def sign_in(self, window, base_url, api_key, email, picture_dir):
        """Signs in to a new account with the code the stand-in prints, all by
        keyboard, from the sign-in page up to the first page after it."""
        # The form's own words: OCR misreads the dark label on the amber button.
        wait_for_text(self.display, window, os.path.join(picture_dir, "sign_in.png"),
                      "Welcome back. Enter your email", "the sign-in page")
        create_account(base_url, api_key, email)
        before = line_count(self.log)
        # The address field has the focus; Return sends the code.
        type_keys(self.display, email)
        press(self.display, "Return")
        code = printed_code(self.log, before, email)
        wait_for_text(self.display, window, os.path.join(picture_dir, "code_step.png"), email,
                      "the code step")
        type_keys(self.display, code)
        press(self.display, "Return")
