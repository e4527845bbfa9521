#!/usr/bin/env python3
"""A spoken practice session in the installed program under Xvfb, on the
private PulseAudio of the "pulseaudio" fixture: the candidate's skills come
down from the backend, cloud recognition is switched on in Profile, the
session is started from the keyboard; the question is read aloud through the
plug-in (captured from the sink's monitor and matched against espeak-ng
saying it), an espeak-ng answer goes into the microphone, the stand-in's
cloud transcription fills the draft, F8 has it scored, End shows the report,
and the account's database holds the scored question, its weak point and the
streak the practice page shows.

usage: practice_session_test.py <source dir> <build dir> <base url> <api key>
                                <speech runtime dir> <tiny models dir>
"""
import datetime
import glob
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from contextlib import closing

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
# The stand-in's own rule for the questions it makes.
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "backend-standin"))
from installed_program import (Display, InstalledRun, backend_call, check,  # noqa: E402
                               check_loopback, click_label, own_network_namespace, press,
                               screen_text, skip_profile_setup, wait_for, wait_for_text,
                               word_box)
from practice_replies import practice_question  # noqa: E402

SKILL = "Kafka"
# Six words: scored 6 by the stand-in, below 7, so it leaves a weak point.
ANSWER = "Kafka keeps the log for replay."
RATE = 16000
RECOGNIZER = "sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8"


def espeak_pcm(text, *voice):
    """16 kHz mono s16le samples of espeak-ng saying `text`, without the
    synthesiser's leading and trailing silence."""
    with tempfile.TemporaryDirectory() as folder:
        wav = os.path.join(folder, "speech.wav")
        subprocess.run(["espeak-ng", *voice, "-w", wav, text], check=True, timeout=60)
        raw = subprocess.run(
            ["sox", wav, "-r", str(RATE), "-c", "1", "-b", "16", "-e", "signed", "-t", "raw", "-",
             "silence", "1", "0.01", "1%", "reverse", "silence", "1", "0.01", "1%", "reverse"],
            check=True, capture_output=True, timeout=60).stdout
    return numpy.frombuffer(raw, dtype="<i2").astype(numpy.float64)


def matches_speech(reference, captured, window=1600):
    """Whether `captured` holds `reference`: the best place of the whole, then
    every 100 ms window of speech found with a correlation above 0.9 near
    where it should be. Where it should be follows the windows found before
    it, up to a second later: on a loaded machine the sink may run dry for a
    moment, and the rest of the speech then plays that much later."""
    if len(captured) < len(reference):
        return False, "shorter than the reference"
    size = len(captured) + len(reference)
    whole = numpy.fft.irfft(numpy.fft.rfft(captured, size) *
                            numpy.conj(numpy.fft.rfft(reference, size)), size)
    offset = int(numpy.argmax(whole[:len(captured) - len(reference) + 1]))
    loud = numpy.abs(reference).max() * 0.05
    scores = []
    anchored = False
    for start in range(0, len(reference) - window, window):
        piece = reference[start:start + window]
        if numpy.abs(piece).max() < loud:
            continue
        best, found = 0.0, None
        # Until one window is found, the whole's best place may be that of
        # the speech after a gap: look a second either way.
        before = window if anchored else 10 * window
        for shift in range(max(0, offset + start - before),
                           min(len(captured) - window, offset + start + 10 * window) + 1, 8):
            other = captured[shift:shift + window]
            norm = numpy.linalg.norm(piece) * numpy.linalg.norm(other)
            if norm > 0:
                score = float(numpy.dot(piece, other) / norm)
                if score > best:
                    best, found = score, shift
        if best > 0.9:
            offset, anchored = found - start, True
        scores.append(best)
    good = sum(score > 0.9 for score in scores)
    return len(scores) >= 10 and good >= 0.8 * len(scores), f"{good} of {len(scores)} windows"


class SinkRecorder:
    """What the default sink plays, recorded from its monitor into a file."""

    def __init__(self, path):
        self.path = path
        self.file = open(path, "wb")
        self.process = subprocess.Popen(
            ["parec", "--device=test_out.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
             "--channels=1"], stdout=self.file)

    def samples(self):
        with open(self.path, "rb") as file:
            data = file.read()
        return numpy.frombuffer(data[:len(data) // 2 * 2], dtype="<i2").astype(numpy.float64)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        self.file.close()


def feed_microphone(samples):
    """Writes the answer with a pause around it into the pipe source, aside
    and at the pace a microphone gives it: the pipe source passes on at once
    whatever is written, and a burst of seconds of sound is no microphone."""
    pause = numpy.zeros(int(1.5 * RATE))
    pcm = numpy.concatenate([pause, samples, pause, pause]).astype("<i2").tobytes()
    piece = RATE // 10 * 2  # 100 ms

    def write():
        start = time.monotonic()
        with open(os.environ["TANDIQ_TEST_MIC_FIFO"], "wb", buffering=0) as fifo:
            for number, at in enumerate(range(0, len(pcm), piece)):
                fifo.write(pcm[at:at + piece])
                # Ahead of the clock by at most one piece.
                time.sleep(max(0.0, start + number * 0.1 - time.monotonic()))
    writer = threading.Thread(target=write, daemon=True)
    writer.start()
    return writer


def tab_to(display, window, picture, word):
    """Presses Tab until the control labelled `word` shows the focus ring:
    its surroundings on the window's picture change from how they were."""
    left, top, _, height = word_box(display, window, picture, word)
    region = f"640x{height * 4}+{max(0, left - 120)}+{max(0, top - height * 3 // 2)}"

    def crop(name):
        path = picture + name
        display.run("import", "-window", window, "-crop", region, path)
        return path
    before = crop(".before.png")
    for _ in range(40):
        press(display, "Tab")
        # A changed surrounding is the ring: compare counts the differing pixels.
        differing = subprocess.run(["compare", "-metric", "AE", before, crop(".now.png"),
                                    "null:"], capture_output=True, text=True, timeout=60).stderr
        if float(differing.split()[0]) > 40:
            return
    raise AssertionError(f"Tab never reached {word!r}")


def seed_skills(base_url, api_key, email):
    """The candidate's résumé skills, pushed to the backend as another device
    would before this one signs in: a new account gets them on its first sync."""
    backend_call(base_url, api_key, "POST", "/auth/v1/otp",
                 {"email": email, "create_user": True})
    code = backend_call(base_url, api_key, "GET",
                        "/test/v1/otp?email=" + email)["code"]
    session = backend_call(base_url, api_key, "POST", "/auth/v1/verify",
                           {"email": email, "token": code, "type": "email"})
    token = session["access_token"]
    now = datetime.datetime.now(datetime.timezone.utc)
    content = json.dumps({"skills": [{"name": SKILL, "evidence": "Ran the event bus",
                                      "category": "technical"}]})
    backend_call(base_url, api_key, "POST", "/rest/v1/rpc/sync_push",
                 {"rows": [{"tbl": "context_documents", "uid": "resume_skills",
                            "data": {"kind": "resume_skills", "name": "resume_skills",
                                     "content": content, "updated_at": int(now.timestamp())},
                            "deleted": False,
                            "updated_at": now.isoformat(timespec="milliseconds")
                            .replace("+00:00", "Z")}]},
                 bearer=token)


def asked_question(base_url, api_key, email):
    """The question the stand-in made for the session, read off its log of
    requests with the stand-in's own rule."""
    requests = backend_call(base_url, api_key, "GET",
                            "/test/v1/ai/requests?email=" + email)["requests"]
    asked = [r["body"] for r in requests
             if isinstance(r.get("body"), dict) and r["body"].get("task") == "practice_question"]
    if not asked:
        return None
    return json.loads(practice_question(asked[-1]))["question"]


def account_database(home):
    """The signed-in account's database file (the one with practice rows)."""
    for path in glob.glob(os.path.join(home, "**", "*.sqlite"), recursive=True):
        with closing(sqlite3.connect(f"file:{path}?mode=ro", uri=True)) as db:
            tables = {row[0] for row in db.execute("SELECT name FROM sqlite_master")}
            if "practice_questions" in tables and \
                    db.execute("SELECT COUNT(*) FROM practice_questions").fetchone()[0]:
                return path
    return None


def run(source_dir, build_dir, base_url, api_key, speech_runtime, tiny_models):
    shots = os.path.join(build_dir, "e2e-practice")
    os.makedirs(shots, exist_ok=True)

    check_loopback(base_url)
    # Every run has a stand-in with accounts of its own.
    email = "practice@example.com"
    work = tempfile.mkdtemp(prefix="tq-practice-")
    display = Display()
    program = None
    try:
        program = InstalledRun(source_dir, build_dir, display, work)
        models = os.path.join(program.install_dir, "models")
        shutil.copy(os.path.join(speech_runtime, "silero_vad.onnx"), models)
        shutil.copytree(os.path.join(tiny_models, RECOGNIZER), os.path.join(models, RECOGNIZER))
        window = program.start()
        home = program.home

        def shot(name):
            return os.path.join(shots, name)

        def text(name):
            return screen_text(display, window, shot(name))

        # Wait for the program, so the stand-in's API is up.
        wait_for_text(display, window, shot("sign_in.png"), "Welcome back", "the sign-in page")
        seed_skills(base_url, api_key, email)
        program.sign_in(window, base_url, api_key, email, shots)
        skip_profile_setup(display, window, shots, work)

        # Cloud recognition on, in Profile's listening settings.
        click_label(display, window, shot("picker.png"), "Practice")
        wait_for_text(display, window, shot("practice_home_first.png"), "Today's practice",
                              "the practice page")
        click_label(display, window, shot("nav.png"), "Profile")
        wait_for_text(display, window, shot("profile.png"), "Cloud speech recognition",
                      "the profile page")
        click_label(display, window, shot("profile.png"), "Cloud")

        click_label(display, window, shot("nav_back.png"), "Practice")
        wait_for_text(display, window, shot("practice_home.png"), "Start today's session",
                              "the practice page with the candidate's skills", timeout=60)

        recorder = SinkRecorder(os.path.join(work, "sink.raw"))
        try:
            tab_to(display, window, shot("practice_home.png"), "Start")
            press(display, "space")
            question = wait_for(lambda: asked_question(base_url, api_key, email), timeout=60,
                                what="the question asked of the stand-in")
            wait_for_text(display, window, shot("listening.png"), "Listening",
                                  "the question read, then listening", timeout=90)
            # The recorder writes in blocks, so the question's end may reach
            # the file a moment after the page shows that it listens.
            reference = espeak_pcm(question)

            def heard():
                return matches_speech(reference, recorder.samples())[0]

            try:
                wait_for(heard, timeout=20, what="the whole question in the recording")
            except AssertionError:
                pass  # the check below says what was heard
        finally:
            recorder.stop()
        matched, detail = matches_speech(reference, recorder.samples())
        check(matched, f"the sink did not carry the question {question!r} as speech: {detail}")

        backend_call(base_url, api_key, "POST", "/test/v1/ai/transcripts",
                     {"email": email, "texts": [ANSWER]})
        writer = feed_microphone(espeak_pcm(ANSWER, "-v", "en-us"))
        try:
            wait_for(lambda: ANSWER in text("draft.png"), timeout=90,
                     what="the answer in the draft")
        except AssertionError:
            requests = backend_call(base_url, api_key, "GET",
                                    "/test/v1/ai/requests?email=" + email)["requests"]
            tasks = [(r["body"] or {}).get("task") for r in requests]
            raise AssertionError(f"no draft; the stand-in was asked for {tasks}")
        writer.join(30)

        press(display, "F8")
        wait_for_text(display, window, shot("feedback.png"), "Answered in 6 words", "the feedback",
                              timeout=60)
        click_label(display, window, shot("feedback.png"), "End")
        # The font's slashed zero reads as a nine: the average is left out.
        wait_for_text(display, window, shot("report.png"), "1 answers, average", "the report",
                              timeout=60)
        report = text("report.png")
        check("Weak points" in report and f"{SKILL} in depth" in report,
              f"the report names no weak point: {report}")

        database = account_database(home)
        check(database, "no account database with practice rows")
        with closing(sqlite3.connect(f"file:{database}?mode=ro", uri=True)) as db:
            rows = db.execute("SELECT skill, level, answer, score FROM practice_questions "
                              "WHERE score IS NOT NULL").fetchall()
            check(rows == [(SKILL, 1, ANSWER, 6)], f"scored questions: {rows}")
            weak = db.execute("SELECT skill, description FROM weak_points").fetchall()
            check(weak == [(SKILL, f"{SKILL} in depth")], f"weak points: {weak}")
            ended = db.execute("SELECT COUNT(*) FROM practice_sessions "
                               "WHERE ended_at IS NOT NULL").fetchone()[0]
            check(ended == 1, f"{ended} ended sessions")

        # Back on the practice page: the day's streak and the open weak point.
        press(display, "space")
        wait_for_text(display, window, shot("practice_after.png"), "1-day streak", "the streak")
        after = text("practice_after.png")
        # One weak point is "1 weak point", which OCR may read without the space.
        check("weak point to revisit" in after, f"no open weak point shown: {after}")
        program.close(window)
    finally:
        if program:
            program.stop()
        display.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    own_network_namespace(__file__, "TANDIQ_PRACTICE_NAMESPACE")
    run(*sys.argv[1:7])
    print("e2e.practice_session: passed")


if __name__ == "__main__":
    main()
