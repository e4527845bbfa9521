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
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from installed_program import (  # noqa: E402
    Display, InstalledRun, check_loopback, click_accent_button_after, own_network_namespace,
    wait_for_text)

EMAIL = "launch@example.com"


def run(source_dir, build_dir, base_url, api_key):
    check_loopback(base_url)
    screenshots = os.path.join(build_dir, "e2e-launch")
    os.makedirs(screenshots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="tq-launch-")
    display = Display()
    installed = None
    try:
        installed = InstalledRun(source_dir, build_dir, display, work)
        window = installed.start()
        installed.sign_in(window, base_url, api_key, EMAIL, screenshots)
        # A new account is asked for its resume first; skipping leads on.
        wait_for_text(display, window, os.path.join(screenshots, "profile_setup.png"),
                      "Upload your resume first", "the resume prompt")
        # "Skip for now" is the banner's accent button.
        click_accent_button_after(display, window, os.path.join(work, "skip.png"), "Upload")
        wait_for_text(display, window, os.path.join(screenshots, "mode_picker.png"),
                      "What would you like to do?", "the mode picker")
        installed.close(window)
    finally:
        if installed:
            installed.stop()
        display.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    own_network_namespace(__file__, "TANDIQ_LAUNCH_NAMESPACE")
    run(*sys.argv[1:5])
    print("e2e.launch: passed")


if __name__ == "__main__":
    main()
