"""Deterministic replies of the two coaching tasks of the AI endpoint.

Each reply is derived from the request's context alone, so tests can predict it:

    coach_answer   one review per item of "items", in order:
                   "score": the number of words of the answer, at most 10;
                   "good": ["Answered in <n> words"];
                   "missed": ["More on <topic>"] below 10, else [];
                   "better": ["Lead with an example of <topic>"];
                   "topics": [{"name": <topic>, "category": "technical"}] below 7,
                   else []; where <topic> is the question's last word without
                   punctuation ("general" when it has none)
    coach_summary  "fixes": "Practise: <point>" for each of the first three
                   distinct points of "missed"

A context that is not a JSON object answers a reply without JSON, which the
application reads as an unreadable reply.
"""

import json
import re


def _context(body):
    try:
        value = json.loads(str(body.get("context", "")))
    except ValueError:
        return None
    return value if isinstance(value, dict) else None


def _dump(value):
    return json.dumps(value, ensure_ascii=False)


def _topic(question):
    words = re.findall(r"[A-Za-z0-9+#]+", str(question))
    return words[-1] if words else "general"


def _review(item):
    if not isinstance(item, dict):
        item = {}
    words = len(str(item.get("answer", "")).split())
    score = min(10, words)
    topic = _topic(item.get("question", ""))
    return {
        "score": score,
        "good": [f"Answered in {words} words"],
        "missed": [f"More on {topic}"] if score < 10 else [],
        "better": [f"Lead with an example of {topic}"],
        "topics": [{"name": topic, "category": "technical"}] if score < 7 else [],
    }


def coach_answer(body):
    context = _context(body)
    if context is None:
        return "I need a JSON context."
    return _dump({"reviews": [_review(item) for item in context.get("items") or []]})


def coach_summary(body):
    context = _context(body)
    if context is None:
        return "I need a JSON context."
    points = []
    for point in context.get("missed") or []:
        if str(point) not in points:
            points.append(str(point))
    return _dump({"fixes": [f"Practise: {point}" for point in points[:3]]})


COACHING_REPLIES = {
    "coach_answer": coach_answer,
    "coach_summary": coach_summary,
}
