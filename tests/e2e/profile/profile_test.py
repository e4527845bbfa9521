#!/usr/bin/env python3
"""The profile of the installed program, by keyboard under Xvfb against the
backend stand-in (as scripts/run.sh runs it): a new account lands on the
profile; a résumé PDF goes in through the file dialog (its path typed into
the dialog's path field), the skills the stand-in finds in it show, a story is
added; after the program is closed and started again, the résumé, its skills
and the story are all there. Screenshots of each step are kept in the build
folder.

usage: profile_test.py <source dir> <build dir> <base url> <api key> <write_sample_pdf>

The whole run happens in a network namespace of its own, where the build's
fixed address is free whatever else runs on this machine.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from installed_program import (  # noqa: E402
    Display, InstalledRun, check_loopback, own_network_namespace, press, screen_text, type_keys,
    wait_for, wait_for_text)

EMAIL = "profile@example.com"
RESUME_FILE = "MayaOkafor.pdf"
# The stand-in lists each name after "Skills:" as a skill.
SKILLS = ["Kubernetes", "PostgreSQL", "Terraform"]
RESUME = ["Maya Okafor", "Platform engineer", "Skills: " + ", ".join(SKILLS),
          "9 years running cloud platforms"]
STORY = {"title": "Halved the release time", "situation": "Releases took a whole day",
         "task": "Make them safe to do hourly", "action": "Automated the checks and rollbacks",
         "result": "Releases took two hours"}


def wait_for_words(display, window, picture, words, what, timeout=60, times=1):
    """Waits until each of `words` reads on the window, `times` times or more."""
    def shown():
        text = screen_text(display, window, picture)
        return all(text.count(word) >= times for word in words)
    return wait_for(shown, timeout=timeout, what=what)


def upload_resume(display, window, resume, pictures):
    """Opens the file dialog from the profile's upload button and picks the
    résumé by typing its path, the way a keyboard user does."""
    # Nothing has the focus on a new page; the tab order runs through the
    # setup banner's button and the years of experience to the upload button.
    press(display, "Tab", "Tab", "Tab", "space")
    wait_for_text(display, window, os.path.join(pictures, "file_dialog.png"), "PDF (*.pdf)",
                  "the file dialog")
    # Ctrl+L turns the dialog's folder bar into a path field; Return there
    # opens the file typed.
    press(display, "ctrl+l", "ctrl+a")
    type_keys(display, resume)
    press(display, "Return")


def open_skills(display, window, pictures):
    """Opens the group of the skills found, from the keyboard: after the
    file dialog nothing has the focus, and the tab order runs through the
    banner's button, the years, "View full text" and the skill search to the
    group's header. The skills then read twice: in the résumé's text and as
    the group's chips."""
    press(display, "Tab", "Tab", "Tab", "Tab", "Tab", "space")
    wait_for_words(display, window, os.path.join(pictures, "profile_skills.png"), SKILLS,
                   "the skills as chips", times=2)


def add_story(display, window, pictures):
    """"Add a story" by keyboard from the skills group's header: past the
    chips' remove marks, "Replace resume", the notes and "Save notes"; then
    the five fields in tab order, Cancel and "Save story"."""
    press(display, *["Tab"] * (len(SKILLS) + 4), "space")
    # A field's hint: OCR misreads the dark label on the amber "Save story".
    wait_for_text(display, window, os.path.join(pictures, "story_dialog.png"),
                  "What you had to achieve", "the story dialog")
    for field in ("title", "situation", "task", "action", "result"):
        type_keys(display, STORY[field])
        press(display, "Tab")
    press(display, "Tab", "space")


def open_profile_again(display, window, pictures):
    """After a restart the setup is done, so the program asks for a mode:
    "Mock Interview" (the first choice), then to the profile through the
    navigation rail, the items just before the page's first field."""
    wait_for_text(display, window, os.path.join(pictures, "mode_picker.png"),
                  "What would you like to do?", "the mode picker")
    press(display, "Tab", "space")
    wait_for_text(display, window, os.path.join(pictures, "live_prep.png"), "Interview prep",
                  "the live page")
    # The first Tab reaches the company field; back from it: sign out, switch
    # mode, then Profile.
    press(display, "Tab", "shift+Tab", "shift+Tab", "shift+Tab", "space")


def check_profile(display, window, picture, what):
    """The résumé, the skills the stand-in found and the story, on the page."""
    wait_for_words(display, window, picture,
                   [RESUME_FILE, f"{len(SKILLS)} skills", f"Technical ({len(SKILLS)})",
                    STORY["title"], STORY["result"]], what)


def run(source_dir, build_dir, base_url, api_key, write_pdf):
    check_loopback(base_url)
    pictures = os.path.join(build_dir, "e2e-profile")
    os.makedirs(pictures, exist_ok=True)
    work = tempfile.mkdtemp(prefix="tq-profile-")
    display = Display()
    installed = None
    try:
        resume = os.path.join(work, "documents", RESUME_FILE)
        os.makedirs(os.path.dirname(resume))
        subprocess.run([write_pdf, resume, *RESUME], check=True, timeout=60)

        installed = InstalledRun(source_dir, build_dir, display, work)
        window = installed.start()
        installed.sign_in(window, base_url, api_key, EMAIL, pictures)
        # A new account lands on the profile, asked for its résumé first.
        wait_for_text(display, window, os.path.join(pictures, "profile_new.png"),
                      "Upload your resume first", "the profile")

        upload_resume(display, window, resume, pictures)
        wait_for_words(display, window, os.path.join(pictures, "profile_resume.png"),
                       [RESUME_FILE, f"{len(SKILLS)} skills", f"Technical ({len(SKILLS)})"],
                       "the résumé and the skills the stand-in found")
        open_skills(display, window, pictures)

        add_story(display, window, pictures)
        check_profile(display, window, os.path.join(pictures, "profile_story.png"),
                      "the story on the profile")
        installed.close(window)

        window = installed.start()
        open_profile_again(display, window, pictures)
        check_profile(display, window, os.path.join(pictures, "profile_restarted.png"),
                      "the profile as it was kept")
        installed.close(window)
    finally:
        if installed:
            installed.stop()
        display.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    own_network_namespace(__file__, "TANDIQ_PROFILE_NAMESPACE")
    run(*sys.argv[1:6])
    print("e2e.profile: passed")


if __name__ == "__main__":
    main()
