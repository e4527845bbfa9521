"""The AI edge function (/functions/v1/ai-answer) with deterministic replies.

A request carries the signed-in user's access token (401 otherwise) and the
API key. POST bodies:
    {"question", "context"}                 the live answer, streamed
    {"task", "context"}                     a task reply, streamed
    {"task": "transcribe", "audio", "context"}  a transcript, as {"text": ...}
A GET (the warm-up) answers 200 with an empty body.

Streamed replies are server-sent events: one "data: {"t": piece}" line per
piece, each written and flushed on its own, then "data: [DONE]". Every reply
is derived from its request, so tests can predict it:
    live answer   'Answer to "<question>" (<n> characters of context).'
    transcribe    the next text the test queued for the user (POST transcripts);
                  without one 'Heard <n> bytes of WAV.' (plus ' Prompt: <prompt>'
                  when given)
    summary       'Call notes: <first line of the context> (<n> characters).'
    skills        'Skills found:' and {"skills": [...], "experienceYears": n}: each
                  name listed after "Skills:" on a line of the résumé (comma
                  separated) as a technical skill whose evidence is that line;
                  the number before the first "years" gives the years (absent
                  without one); a résumé without such a line gives an empty list

    a task        TASK_REPLIES[task](context); later tasks add their entry there.
Pieces are the reply's words, each with the space after it.

Test controls (loopback only, under /test/v1/ai/, scoped by e-mail address):
    POST script   {"email", "steps": [step, ...]}: the next requests of that
                  user follow these steps, one step per request:
        {"status": 429, "body": "...", "retry_after": "5"}  refuse
        {"raw": "..."}             the body is exactly this text (status 200)
        {"chunk_bytes": n}         the body goes out in writes of n bytes
        {"pause_ms": n}            with chunk_bytes: a pause between the writes, so
                                   they reach the client in separate reads
        {"hold_after": n}          after n pieces wait for POST release (at most 60 s)
        {"cut_after": n}           after n pieces send half an event and drop the connection
        {"no_done": true}          end the body cleanly without "[DONE]"
    POST release  {"email"}: a held reply goes on
    POST transcripts  {"email", "texts": [text, ...]}: the user's next
                  transcriptions answer these texts, one a request, in order
    GET requests?email=  the user's requests so far (method, body, headers)
"""

import base64
import json
import re
import threading
import time

from http_core import ApiError, CutStream, Response
from coaching_replies import COACHING_REPLIES
from practice_replies import PRACTICE_REPLIES

HOLD_LIMIT_SECONDS = 60


def _answer_reply(body):
    question = str(body.get("question", ""))
    context = str(body.get("context", ""))
    return f'Answer to "{question}" ({len(context)} characters of context).'


def _summary_reply(body):
    context = str(body.get("context", ""))
    first = context.split("\n", 1)[0].strip()
    return f"Call notes: {first} ({len(context)} characters)."


# Deterministic replies of the AI tasks, by task name: each takes the request
# body and gives the whole reply text. Later features add their tasks here.
def _skills_reply(body):
    resume = str(body.get("context", ""))
    skills = []
    for line in resume.splitlines():
        line = line.strip()
        if not line.startswith("Skills:"):
            continue
        for name in line[len("Skills:"):].split(","):
            if name.strip():
                skills.append({"name": name.strip(), "evidence": line, "category": "technical"})
    reply = {"skills": skills}
    years = re.search(r"(\d+)\s+years", resume)
    if years:
        reply["experienceYears"] = int(years.group(1))
    return "Skills found: " + json.dumps(reply, ensure_ascii=False)


TASK_REPLIES = {"summary": _summary_reply, "skills": _skills_reply}
TASK_REPLIES.update(PRACTICE_REPLIES)
TASK_REPLIES.update(COACHING_REPLIES)


def _pieces(text):
    words = text.split(" ")
    return [word + " " for word in words[:-1]] + [words[-1]] if words else []


def _event(piece):
    return b"data: " + json.dumps({"t": piece}, ensure_ascii=False).encode("utf-8") + b"\n\n"


class _UserState:
    def __init__(self):
        self.steps = []
        self.requests = []
        self.transcripts = []
        self.release = threading.Event()


class AiApi:
    def __init__(self, auth):
        self.auth = auth
        self._lock = threading.Lock()
        self._users = {}

    def register(self, router):
        router.add("POST", "/functions/v1/ai-answer", self.post)
        router.add("GET", "/functions/v1/ai-answer", self.warm_up)

        def control(method, path, handler):
            router.add(method, path, handler, needs_api_key=False, loopback_only=True)

        control("POST", "/test/v1/ai/script", self.script)
        control("POST", "/test/v1/ai/release", self.release)
        control("POST", "/test/v1/ai/transcripts", self.transcripts)
        control("GET", "/test/v1/ai/requests", self.requests)

    # ---- per-user test state ----------------------------------------------

    def _state(self, email):
        with self._lock:
            return self._users.setdefault(email, _UserState())

    def _email_of(self, request):
        """The signed-in user's address; 401 for a missing or refused token."""
        try:
            claims = self.auth.verified_claims(request)
        except ApiError as error:
            message = error.payload.get("msg") if isinstance(error.payload, dict) else None
            raise ApiError(401, (message or "Unauthorized").encode("utf-8"),
                           {"Content-Type": "text/plain; charset=utf-8"})
        return str(claims.get("email") or claims.get("sub"))

    def _record(self, email, request, body):
        state = self._state(email)
        with self._lock:
            state.requests.append({
                "method": request.method,
                "body": body,
                "content_type": request.headers.get("Content-Type", ""),
                "apikey": request.headers.get("apikey", ""),
            })
            step = state.steps.pop(0) if state.steps else {}
        return state, step

    # ---- the endpoint -------------------------------------------------------

    def warm_up(self, request):
        email = self._email_of(request)
        self._record(email, request, None)
        return Response(200, b"")

    def post(self, request):
        email = self._email_of(request)
        try:
            body = json.loads(request.body.decode("utf-8"))
        except (UnicodeDecodeError, ValueError):
            body = None
        state, step = self._record(email, request, body)
        if not isinstance(body, dict):
            return _text(400, "The request body must be a JSON object")
        if "status" in step:
            headers = {}
            if "retry_after" in step:
                headers["Retry-After"] = str(step["retry_after"])
            return _text(int(step["status"]), str(step.get("body", "refused")), headers)
        if body.get("task") == "transcribe":
            return self._transcribe(body, state)
        if "raw" in step:
            return Response.event_stream(self._write(step["raw"].encode("utf-8"), step, state))
        if "task" in body:
            reply = TASK_REPLIES.get(body.get("task"))
            if reply is None:
                return _text(400, f"Unknown task: {body.get('task')}")
            text = reply(body)
        else:
            text = _answer_reply(body)
        return Response.event_stream(self._events(_pieces(text), step, state))

    def _transcribe(self, body, state):
        try:
            audio = base64.b64decode(str(body.get("audio", "")), validate=True)
        except ValueError:
            return _text(400, "audio must be base64")
        with self._lock:
            queued = state.transcripts.pop(0) if state.transcripts else None
        if queued is not None:
            return Response(200, {"text": queued})
        text = f"Heard {len(audio)} bytes of WAV."
        if body.get("context"):
            text += f" Prompt: {body['context']}"
        return Response(200, {"text": text})

    def _events(self, pieces, step, state):
        """The pieces as events, following the step's hold, cut and end switches."""
        for index, piece in enumerate(pieces):
            if step.get("hold_after") == index:
                state.release.wait(HOLD_LIMIT_SECONDS)
                state.release.clear()
            event = _event(piece)
            if step.get("cut_after") == index:
                yield event[: len(event) // 2]
                raise CutStream()
            yield from self._write(event, step, state)
        if not step.get("no_done"):
            yield b"data: [DONE]\n\n"

    def _write(self, data, step, state):
        size = int(step.get("chunk_bytes") or 0)
        if size <= 0:
            yield data
            return
        pause = float(step.get("pause_ms") or 0) / 1000
        for start in range(0, len(data), size):
            if start and pause:
                time.sleep(pause)
            yield data[start:start + size]

    # ---- test controls --------------------------------------------------------

    def script(self, request):
        body = request.json()
        email = _email(body.get("email"))
        steps = body.get("steps")
        if not isinstance(steps, list) or not all(isinstance(step, dict) for step in steps):
            raise ApiError(400, {"message": "steps must be a list of objects"})
        state = self._state(email)
        with self._lock:
            state.steps.extend(steps)
        return Response(200, {"queued": len(state.steps)})

    def transcripts(self, request):
        body = request.json()
        email = _email(body.get("email"))
        texts = body.get("texts")
        if not isinstance(texts, list) or not all(isinstance(text, str) for text in texts):
            raise ApiError(400, {"message": "texts must be a list of strings"})
        state = self._state(email)
        with self._lock:
            state.transcripts.extend(texts)
        return Response(200, {"queued": len(state.transcripts)})

    def release(self, request):
        self._state(_email(request.json().get("email"))).release.set()
        return Response(200, {"released": True})

    def requests(self, request):
        state = self._state(_email(request.arg("email")))
        with self._lock:
            return Response(200, {"requests": list(state.requests)})


def _email(value):
    email = str(value or "").strip().lower()
    if not email:
        raise ApiError(400, {"message": "email is required"})
    return email


def _text(status, text, headers=None):
    merged = {"Content-Type": "text/plain; charset=utf-8"}
    merged.update(headers or {})
    return Response(status, text.encode("utf-8"), merged)
