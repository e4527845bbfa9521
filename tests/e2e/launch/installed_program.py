"""The installed program as scripts/run.sh starts it (scripts/run-installed.sh:
the backend stand-in on the build's address, a keyring, then the program),
under Xvfb with a window manager, driven with the keyboard and read with OCR.
Shared by the end-to-end runs of the installed program.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "runner"))
from runner_process_test import Display, check, install, wait_for  # noqa: E402,F401

# One thread: the OCR's thread pool crawls on a busy machine.
OCR_ENV = dict(os.environ, OMP_THREAD_LIMIT="1")
# The theme's accent, the colour of the program's main buttons.
ACCENT = "#FFB547"


def ocr(display, window, picture, *output, psm="3"):
    """Saves the window's picture and runs OCR over it at twice its size: the
    program's small interface text reads far more reliably enlarged. Page
    segmentation `psm` 3 reads the text in blocks, 11 also finds lone words."""
    display.run("import", "-window", window, picture)
    check(os.path.isfile(picture), f"no screenshot {picture}")
    enlarged = picture + ".x2.png"
    subprocess.run(["convert", picture, "-resize", "200%", enlarged], check=True, timeout=60)
    return subprocess.run(["tesseract", enlarged, "-", "--psm", psm, *output],
                          capture_output=True, text=True, timeout=60, env=OCR_ENV).stdout


def screen_text(display, window, picture):
    """The words read off the window's picture."""
    return " ".join(ocr(display, window, picture).split())


def wait_for_text(display, window, picture, words, what, timeout=30.0):
    return wait_for(lambda: words in screen_text(display, window, picture), timeout=timeout,
                    what=what)


def word_boxes(display, window, picture, word, psm="3"):
    """Where `word` reads on the window's picture, in reading order: left,
    top, width, height of each."""
    rows = ocr(display, window, picture, "tsv", psm=psm).splitlines()
    boxes = []
    for row in rows[1:]:
        fields = row.split("\t")
        if len(fields) == 12 and fields[11] == word:
            # Read off the picture at twice the window's size.
            boxes.append(tuple(int(v) // 2 for v in fields[6:10]))
    return boxes


def word_box(display, window, picture, word):
    """Where `word` first reads on the window's picture."""
    boxes = word_boxes(display, window, picture, word)
    if not boxes:
        raise AssertionError(f"no {word!r} on the window")
    return boxes[0]


def click_word(display, window, picture, word):
    """Clicks the middle of `word` where it reads leftmost on the window (the
    navigation's entries are left of the pages' texts). Lone words count:
    a button's label stands apart from other text."""
    boxes = word_boxes(display, window, picture, word, psm="11")
    check(boxes, f"no {word!r} on the window")
    left, top, width, height = min(boxes)
    display.run("xdotool", "mousemove", "--window", window, str(left + width // 2),
                str(top + height // 2), "click", "1")


def accent_box(picture, area):
    """The box of the accent-coloured pixels inside `area` (left, top,
    width, height) of a picture: left, top, width, height on the picture."""
    left, top, width, height = area
    box = subprocess.run(["convert", picture, "-crop", f"{width}x{height}+{left}+{top}", "+repage",
                          "-fuzz", "5%", "-fill", "black", "+opaque", ACCENT, "-format", "%@",
                          "info:"], capture_output=True, text=True, check=True, timeout=60).stdout
    found_width, rest = box.split("x", 1)
    found_height, x, y = (int(v) for v in rest.replace("+", " ").split())
    return left + x, top + y, int(found_width), found_height


def click_accent_button_after(display, window, picture, word):
    """Clicks the accent-coloured button in the row of `word`, right of it.
    OCR misreads the dark label on the accent colour, so the button is found
    by its colour in that row instead."""
    left, top, _, height = word_box(display, window, picture, word)
    x, y, width, found_height = accent_box(picture, (left, max(0, top - height * 2), 2000,
                                                     height * 5))
    check(width > 20 and found_height > 10, f"no accent button by {word!r}")
    display.run("xdotool", "mousemove", "--window", window, str(x + width // 2),
                str(y + found_height // 2), "click", "1")


# Real key events (XTEST) to the focused window, as a keyboard gives them: the
# program's window is the only one, and the window manager focuses it.
def type_keys(display, text):
    display.run("xdotool", "type", "--delay", "30", text)


def press(display, key):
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
    backend_call(base_url, api_key, "POST", "/auth/v1/otp", {"email": email, "create_user": True})


def printed_code(log, after, email):
    """The newest one-time code the stand-in printed for `email` after `after` lines."""
    def find():
        with open(log) as file:
            lines = file.read().splitlines()[after:]
        codes = [m.group(1) for line in lines
                 if (m := re.search(rf"one-time code for {re.escape(email)}: (\d{{6}})", line))]
        return codes[-1] if codes else None
    return wait_for(find, what="the stand-in's code")


def started_program(script):
    """The program's process id once the script has started it."""
    if script.poll() is not None:
        raise AssertionError(f"run-installed.sh ended early:\n{script.stdout.read()}")
    return subprocess.run(["pgrep", "-P", str(script.pid), "-x", "Tandiq"], capture_output=True,
                          text=True).stdout.strip()


def line_count(path):
    with open(path) as file:
        return len(file.read().splitlines())


def in_own_network(flag, argv):
    """Runs this script again in a network namespace of its own, where the
    build's fixed stand-in address is free whatever else runs on this
    machine; returns only inside it."""
    if os.environ.get(flag) == "1":
        return
    command = ["unshare", "--net", sys.executable, os.path.abspath(argv[0])] + argv[1:]
    if os.geteuid() != 0:
        command[1:1] = ["--map-root-user"]
    sys.exit(subprocess.run(command, env=dict(os.environ, **{flag: "1"})).returncode)


class InstalledRun:
    """The program installed into a folder of its own and started through
    run-installed.sh on a private display, with a home of its own; `prepare`
    may add files to the installation first. Leaving the block stops the
    program, its services and the display."""

    def __init__(self, source_dir, build_dir, base_url, api_key, prefix, prepare=None):
        port = urllib.parse.urlsplit(base_url).port
        check(urllib.parse.urlsplit(base_url).hostname == "127.0.0.1" and port,
              f"the build's backend is not on loopback: {base_url}")
        self.source_dir = source_dir
        self.build_dir = build_dir
        self.base_url = base_url
        self.api_key = api_key
        self.prefix = prefix
        self.prepare = prepare
        self.display = None
        self.script = None
        self.program = ""

    def __enter__(self):
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
        self.work = tempfile.mkdtemp(prefix=self.prefix)
        # The stand-in's database server, run as its own user, keeps its data in here.
        os.chmod(self.work, 0o755)
        self.standin_dir = os.path.join(self.work, "standin")
        self.log = os.path.join(self.standin_dir, "standin.log")
        try:
            self._start()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def _start(self):
        self.display = Display()
        self.install_dir = os.path.join(self.work, "install")
        install(self.build_dir, self.install_dir)
        if self.prepare:
            self.prepare(self.install_dir)
        self.home = os.path.join(self.work, "home")
        os.makedirs(os.path.join(self.home, "run"), mode=0o700)
        env = dict(self.display.env, HOME=self.home,
                   XDG_RUNTIME_DIR=os.path.join(self.home, "run"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   TANDIQ_SECRETS_DIR=os.path.join(self.work, "ss"))
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.script = subprocess.Popen(
            [os.path.join(self.source_dir, "scripts", "run-installed.sh"), self.install_dir,
             self.standin_dir, os.path.join(self.work, "standin-data")],
            cwd=self.home, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.program = wait_for(lambda: started_program(self.script), timeout=180,
                                what="the stand-in and then the program")
        self.window = self.display.window_of(int(self.program.split()[0]))

    def wait_for_text(self, picture, words, what, timeout=30.0):
        return wait_for_text(self.display, self.window, picture, words, what, timeout)

    def sign_in(self, email, screenshots, work_pictures):
        """Signs `email` in with the code the stand-in prints, from the
        sign-in page to the mode picker; pictures of the pages on the way."""
        # The form's own words: OCR misreads the dark label on the amber button.
        self.wait_for_text(os.path.join(screenshots, "sign_in.png"),
                           "Welcome back. Enter your email", "the sign-in page")
        create_account(self.base_url, self.api_key, email)
        before = line_count(self.log)
        # The address field has the focus; Return sends the code.
        type_keys(self.display, email)
        press(self.display, "Return")
        code = printed_code(self.log, before, email)
        self.wait_for_text(os.path.join(work_pictures, "code_step.png"), email, "the code step")
        type_keys(self.display, code)
        press(self.display, "Return")
        # A new account is asked for its resume first; skipping leads on.
        self.wait_for_text(os.path.join(screenshots, "profile_setup.png"),
                           "Upload your resume first", "the resume prompt")
        # "Skip for now" is the banner's accent button.
        click_accent_button_after(self.display, self.window,
                                  os.path.join(work_pictures, "skip.png"), "Upload")
        self.wait_for_text(os.path.join(screenshots, "mode_picker.png"),
                           "What would you like to do?", "the mode picker")

    def close(self):
        """Closes the window as a user does: the program ends well and its
        stand-in stops with it."""
        self.display.run("wmctrl", "-i", "-c", self.window)
        output, _ = self.script.communicate(timeout=60)
        check(self.script.returncode == 0, f"exit code {self.script.returncode}:\n{output}")
        check(not os.path.exists(os.path.join(self.standin_dir, "standin.pid")),
              "the stand-in still runs after the program closed")

    def __exit__(self, failure, *_):
        if self.script and self.script.poll() is None:
            # Ending the program lets the script stop its services.
            for pid in self.program.split():
                subprocess.run(["kill", "-TERM", pid])
            try:
                output, _ = self.script.communicate(timeout=60)
            except subprocess.TimeoutExpired:
                self.script.kill()
                output, _ = self.script.communicate()
            if failure:
                # What the program and its services said, to tell why.
                print(output, file=sys.stderr)
        subprocess.run([os.path.join(self.source_dir, "scripts", "services", "backend-standin.sh"),
                        "stop", self.standin_dir], capture_output=True)
        if self.display:
            self.display.close()
        shutil.rmtree(self.work, ignore_errors=True)
        return False
