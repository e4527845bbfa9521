#!/usr/bin/env python3
"""The installed program as scripts/run.sh starts it (scripts/run-installed.sh:
the backend stand-in on the build's address, a keyring, then the program),
under Xvfb with a window manager and driven with the keyboard: the sign-in
page comes up; signing in with the code the stand-in prints reaches the mode
picker. A screenshot of each is saved in the build folder, and closing the
program stops the stand-in.

usage: launch_test.py <source dir> <build dir> <base url> <api key>

The whole run happens in a network namespace of its own, where the build's
fixed address is free whatever else runs on this machine.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "runner"))
from runner_process_test import Display, check, install, wait_for  # noqa: E402

EMAIL = "launch@example.com"
# One thread: the OCR's thread pool crawls on a busy machine.
OCR_ENV = dict(os.environ, OMP_THREAD_LIMIT="1")
# The theme's accent, the colour of the program's main buttons.
ACCENT = "#FFB547"


def ocr(display, window, picture, *output):
    """Saves the window's picture and runs OCR over it at twice its size: the
    program's small interface text reads far more reliably enlarged."""
    display.run("import", "-window", window, picture)
    check(os.path.isfile(picture), f"no screenshot {picture}")
    enlarged = picture + ".x2.png"
    subprocess.run(["convert", picture, "-resize", "200%", enlarged], check=True, timeout=60)
    return subprocess.run(["tesseract", enlarged, "-", "--psm", "3", *output],
                          capture_output=True, text=True, timeout=60, env=OCR_ENV).stdout


def screen_text(display, window, picture):
    """The words read off the window's picture."""
    return " ".join(ocr(display, window, picture).split())


def wait_for_text(display, window, picture, words, what):
    return wait_for(lambda: words in screen_text(display, window, picture), what=what)


def word_box(display, window, picture, word):
    """Where `word` reads on the window's picture: left, top, width, height."""
    rows = ocr(display, window, picture, "tsv").splitlines()
    for row in rows[1:]:
        fields = row.split("\t")
        if len(fields) == 12 and fields[11] == word:
            # Read off the picture at twice the window's size.
            return tuple(int(v) // 2 for v in fields[6:10])
    raise AssertionError(f"no {word!r} on the window")


def click_accent_button_after(display, window, picture, word):
    """Clicks the accent-coloured button in the row of `word`, right of it.
    OCR misreads the dark label on the accent colour, so the button is found
    by its colour in that row instead."""
    left, top, _, height = word_box(display, window, picture, word)
    strip_top = max(0, top - height * 2)
    strip = f"2000x{height * 5}+{left}+{strip_top}"
    box = subprocess.run(["convert", picture, "-crop", strip, "+repage", "-fuzz", "5%", "-fill",
                          "black", "+opaque", ACCENT, "-format", "%@", "info:"],
                         capture_output=True, text=True, check=True, timeout=60).stdout
    width, rest = box.split("x", 1)
    height_found, x, y = (int(v) for v in rest.replace("+", " ").split())
    check(int(width) > 20 and height_found > 10, f"no accent button by {word!r}: {box}")
    display.run("xdotool", "mousemove", "--window", window, str(left + x + int(width) // 2),
                str(strip_top + y + height_found // 2), "click", "1")


# Real key events (XTEST) to the focused window, as a keyboard gives them: the
# program's window is the only one, and the window manager focuses it.
def type_keys(display, text):
    display.run("xdotool", "type", "--delay", "30", text)


def press(display, key):
    display.run("xdotool", "key", key)


def create_account(base_url, api_key):
    """The account the user signs in to, made through the backend's own API."""
    request = urllib.request.Request(
        base_url + "/auth/v1/otp", method="POST",
        data=json.dumps({"email": EMAIL, "create_user": True}).encode(),
        headers={"apikey": api_key, "Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=10) as response:
        check(response.status == 200, f"account not made: {response.status}")


def printed_code(log, after):
    """The newest one-time code the stand-in printed for EMAIL after `after` lines."""
    def find():
        with open(log) as file:
            lines = file.read().splitlines()[after:]
        codes = [m.group(1) for line in lines
                 if (m := re.search(rf"one-time code for {re.escape(EMAIL)}: (\d{{6}})", line))]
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


def run(source_dir, build_dir, base_url, api_key):
    port = urllib.parse.urlsplit(base_url).port
    check(urllib.parse.urlsplit(base_url).hostname == "127.0.0.1" and port,
          f"the build's backend is not on loopback: {base_url}")
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    screenshots = os.path.join(build_dir, "e2e-launch")
    os.makedirs(screenshots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="tq-launch-")
    # The stand-in's database server, run as its own user, keeps its data in here.
    os.chmod(work, 0o755)
    display = Display()
    program = None
    tandiq = ""
    standin_dir = os.path.join(work, "standin")
    try:
        install_dir = os.path.join(work, "install")
        install(build_dir, install_dir)
        home = os.path.join(work, "home")
        os.makedirs(os.path.join(home, "run"), mode=0o700)
        env = dict(display.env, HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CONFIG_HOME=os.path.join(home, "config"),
                   TANDIQ_SECRETS_DIR=os.path.join(work, "ss"))
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        program = subprocess.Popen(
            [os.path.join(source_dir, "scripts", "run-installed.sh"), install_dir, standin_dir,
             os.path.join(work, "standin-data")],
            cwd=home, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        tandiq = wait_for(lambda: started_program(program), timeout=180,
                          what="the stand-in and then the program")
        window = display.window_of(int(tandiq.split()[0]))

        # The form's own words: OCR misreads the dark label on the amber button.
        wait_for_text(display, window, os.path.join(screenshots, "sign_in.png"),
                      "Welcome back. Enter your email", "the sign-in page")
        create_account(base_url, api_key)
        log = os.path.join(standin_dir, "standin.log")
        before = line_count(log)
        # The address field has the focus; Return sends the code.
        type_keys(display, EMAIL)
        press(display, "Return")
        code = printed_code(log, before)
        wait_for_text(display, window, os.path.join(work, "code_step.png"), EMAIL,
                      "the code step")
        type_keys(display, code)
        press(display, "Return")
        # A new account is asked for its resume first; skipping leads on.
        wait_for_text(display, window, os.path.join(screenshots, "profile_setup.png"),
                      "Upload your resume first", "the resume prompt")
        # "Skip for now" is the banner's accent button.
        click_accent_button_after(display, window, os.path.join(work, "skip.png"), "Upload")
        wait_for_text(display, window, os.path.join(screenshots, "mode_picker.png"),
                      "What would you like to do?", "the mode picker")

        display.run("wmctrl", "-i", "-c", window)
        output, _ = program.communicate(timeout=60)
        check(program.returncode == 0, f"exit code {program.returncode}:\n{output}")
        check(not os.path.exists(os.path.join(standin_dir, "standin.pid")),
              "the stand-in still runs after the program closed")
    finally:
        if program and program.poll() is None:
            # Ending the program lets the script stop its services.
            for pid in tandiq.split():
                subprocess.run(["kill", "-TERM", pid])
            try:
                program.wait(60)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
        subprocess.run([os.path.join(source_dir, "scripts", "services", "backend-standin.sh"),
                        "stop", standin_dir], capture_output=True)
        display.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    source_dir, build_dir, base_url, api_key = sys.argv[1:5]
    if os.environ.get("TANDIQ_LAUNCH_NAMESPACE") != "1":
        command = ["unshare", "--net", sys.executable, os.path.abspath(__file__)] + sys.argv[1:]
        if os.geteuid() != 0:
            command[1:1] = ["--map-root-user"]
        sys.exit(subprocess.run(command, env=dict(os.environ, TANDIQ_LAUNCH_NAMESPACE="1"))
                 .returncode)
    run(source_dir, build_dir, base_url, api_key)
    print("e2e.launch: passed")


if __name__ == "__main__":
    main()
