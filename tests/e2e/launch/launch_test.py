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
import sys

from installed_program import InstalledRun, in_own_network

EMAIL = "launch@example.com"


def run(source_dir, build_dir, base_url, api_key):
    screenshots = os.path.join(build_dir, "e2e-launch")
    os.makedirs(screenshots, exist_ok=True)
    with InstalledRun(source_dir, build_dir, base_url, api_key, "tq-launch-") as program:
        program.sign_in(EMAIL, screenshots, program.work)
        program.close()


def main():
    in_own_network("TANDIQ_LAUNCH_NAMESPACE", sys.argv)
    run(*sys.argv[1:5])
    print("e2e.launch: passed")


if __name__ == "__main__":
    main()
