#!/usr/bin/env python3
"""The live screen of the installed program (see tests/e2e/support) while an
interview plays: signed in with cloud speech recognition on, the prep typed
in with the keyboard, F7 starts listening while the interview of
e2e.live_interview plays on the private PulseAudio (the call into its sink,
the candidate into its pipe microphone); a card appears for the first
question and its answer streams (the stand-in holds it after a few words
until the test lets it go on); the compact button makes the window compact,
F10 hides and shows it, and F7 stops listening. Screenshots of each step are
kept in the build folder (e2e-live-screen).

usage: live_screen_test.py <source dir> <build dir> <base url> <api key> <interview_playback>
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from installed_program import (  # noqa: E402
    Display, InstalledRun, accent_box_after, check, check_loopback, click_at, click_word,
    own_network_namespace, press, screen_text, skip_profile_setup, type_keys, wait_for,
    wait_for_text, word_boxes)

# Each run has a stand-in of its own: the address is new to it.
EMAIL = "live@example.com"
# Words of the interview's first question, and of the stand-in's answers:
# their first words, and their last ones.
QUESTION_WORDS = "payment service"
ANSWER_START = "Answer to"
ANSWER_END = "characters of context"
JOB_DESCRIPTION = "Payments platform team. Kafka, queues and services at scale."
# From the "Stop" label to the middle of the compact button, to its left.
COMPACT_FROM_STOP = 113
# The compact window, in logical (here physical) pixels.
COMPACT_SIZE = (440, 420)
# The live screen's status bar, across the top of the window.
STATUS_BAR_HEIGHT = 72


class LiveScreen:
    def __init__(self, program, window, screenshots, playback, email):
        self.program = program
        self.display = program.display
        self.window = window
        self.screenshots = screenshots
        self.playback = playback
        self.email = email
        self.env = dict(os.environ, TANDIQ_STANDIN_DIR=program.standin_dir)

    def picture(self, name):
        return os.path.join(self.screenshots, name + ".png")

    def text(self, name):
        return screen_text(self.display, self.window, self.picture(name))

    def wait_for_text(self, name, words, what, timeout=30.0):
        wait_for_text(self.display, self.window, self.picture(name), words, what, timeout)

    def interview(self, command):
        return subprocess.run([self.playback, command, self.email], env=self.env,
                              capture_output=True, text=True, timeout=60)

    def turn_cloud_recognition_on(self):
        """The profile's listening card: a click on the switch's label."""
        self.wait_for_text("profile_listening", "Cloud speech recognition", "the cloud switch")
        click_word(self.display, self.window, self.picture("profile_listening"), "Cloud")
        wait_for(lambda: accent_box_after(self.display, self.window, self.picture("cloud_on"),
                                          "Cloud"), what="the cloud switch on")

    def open_live_screen(self):
        click_word(self.display, self.window, self.picture("mode_picker"), "Mock")
        self.wait_for_text("prep_empty", "Interview prep", "the prep panel")

    def fill_prep(self):
        """Company, role and a job description, typed in; the round stays
        Technical. Nothing has the focus until the first Tab."""
        press(self.display, "Tab")
        type_keys(self.display, "Acme")
        press(self.display, "Tab")
        type_keys(self.display, "Backend engineer")
        # On through the round's four segments and the upload button.
        press(self.display, *["Tab"] * 6)
        type_keys(self.display, JOB_DESCRIPTION)

        def filled():
            text = self.text("prep_filled")
            # The tip and the hint that ask for a job description are gone.
            return ("Backend engineer" in text and "Kafka" in text and
                    "helps a lot" not in text and "or tick" not in text)
        wait_for(filled, what="the typed prep")

    def listen_to_interview(self):
        """F7, then the interview; the first question's card streams."""
        press(self.display, "F7")
        self.wait_for_text("listening", "On air, listening", "listening", timeout=60)
        self.player = subprocess.Popen([self.playback, "play", self.email], env=self.env,
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                       text=True)

        def card():
            text = self.text("card_streaming")
            return text if QUESTION_WORDS in text and ANSWER_START in text else None
        shown = wait_for(card, timeout=120, what="the first card")
        # The stand-in holds every answer after its first words: the card
        # shows the answer's start alone until the test lets it go on.
        check(ANSWER_END not in shown, f"the whole answer came at once: {shown}")
        self.release_answers()
        self.wait_for_text("card_answered", ANSWER_END, "the whole answer")

    def release_answers(self):
        result = self.interview("release")
        check(result.returncode == 0, f"release failed: {result.stderr}")

    def finish_interview(self):
        # Every answer still held goes on, so the interview's end is reached.
        self.release_answers()
        output, _ = self.player.communicate(timeout=120)
        check(self.player.returncode == 0, f"the interview did not play:\n{output}")

    def click_compact_button(self):
        """The status bar's first icon button, left of the keyboard icon."""
        def stop_label():
            # Read in the status bar's right half alone: over the whole
            # window OCR can lose the label beside its square icon.
            width = self.display.geometry(self.window)[2]
            boxes = word_boxes(self.display, self.window, self.picture("live"), "Stop",
                               psm="11", region=(width // 2, 0, width // 2, STATUS_BAR_HEIGHT))
            return boxes[0] if boxes else None

        left, top, _, height = wait_for(stop_label, what='the "Stop" label')
        click_at(self.display, self.window, left - COMPACT_FROM_STOP, top + height // 2)
        wait_for(lambda: self.display.geometry(self.window)[2:] == COMPACT_SIZE,
                 what="the compact window")

    def listed(self):
        """Whether the window manager lists a window of the program."""
        pid = str(self.program.pid())
        return any(line.split()[2:3] == [pid] for line in
                   self.display.run("wmctrl", "-lp").stdout.splitlines())


def run(source_dir, build_dir, base_url, api_key, playback):
    check_loopback(base_url)
    screenshots = os.path.join(build_dir, "e2e-live-screen")
    os.makedirs(screenshots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="tq-live-screen-")
    display = Display()
    program = None
    try:
        program = InstalledRun(source_dir, build_dir, display, work)
        subprocess.run([playback, "models", os.path.join(program.install_dir, "models")],
                       check=True, timeout=120)
        window = program.start()
        screen = LiveScreen(program, window, screenshots, playback, EMAIL)
        program.sign_in(window, base_url, api_key, EMAIL, screenshots)
        screen.turn_cloud_recognition_on()
        skip_profile_setup(display, window, screenshots, work)
        screen.open_live_screen()
        screen.fill_prep()
        screen.listen_to_interview()
        screen.click_compact_button()
        screen.wait_for_text("compact", QUESTION_WORDS, "the card in the compact window")
        # F10 hides the window and shows it again; listening carries on.
        press(display, "F10")
        wait_for(lambda: not screen.listed(), what="the hidden window")
        press(display, "F10")
        # Shown again the window may be another X window of the program.
        screen.window = display.window_of(program.pid())
        check(display.geometry(screen.window)[2:] == COMPACT_SIZE,
              "the window shown again is not compact")
        screen.wait_for_text("shown_again", "On air", "listening after F10")
        screen.finish_interview()
        press(display, "F7")
        screen.wait_for_text("stopped", "Not listening", "listening stopped")
        program.close(screen.window)
    finally:
        if program:
            program.stop()
        display.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    own_network_namespace(__file__, "TANDIQ_LIVE_SCREEN_NAMESPACE")
    run(*sys.argv[1:6])
    print("e2e.live_screen: passed")


if __name__ == "__main__":
    main()
