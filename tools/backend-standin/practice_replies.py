"""Deterministic replies of the three practice tasks of the AI endpoint.

Each reply is derived from the request's context alone, so tests can predict it:

    practice_question  {"question": "Level <level> question on <skill>: <angle>?"
                        (+ " Revisit: <weakPoint>" for a revisit),
                        "level": <level>, "skill": <skill>}
    practice_score     score = the number of words of the answer, at most 10;
                       "good": ["Answered in <n> words"];
                       "missed": ["More on <skill>"] below 10, else [];
                       "weakPoint": "<skill> in depth" below 7, else absent
    practice_report    "summary": "<n> answers, average <mean with one decimal>";
                       "perSkill": per skill in order of first appearance, its
                       mean score and "<count> answered"; "weakPoints": the first
                       three open weak points; "prepareTomorrow": the skills
                       averaging below 7; "levelUpRecommendations": the others;
                       "levelUps" and "keySkillsProgress" empty

A context that is not a JSON object answers a reply without JSON, which the
application reads as an unreadable reply.
"""

import json


def _context(body):
    try:
        value = json.loads(str(body.get("context", "")))
    except ValueError:
        return None
    return value if isinstance(value, dict) else None


def _dump(value):
    return json.dumps(value, ensure_ascii=False)


def practice_question(body):
    context = _context(body)
    if context is None:
        return "I need a JSON context."
    target = context.get("target") or {}
    skill = str(target.get("skill", ""))
    level = target.get("level", 1)
    question = f"Level {level} question on {skill}: {context.get('angle', '')}?"
    if "weakPoint" in target:
        question += f" Revisit: {target['weakPoint']}"
    return _dump({"question": question, "level": level, "skill": skill})


def practice_score(body):
    context = _context(body)
    if context is None:
        return "I need a JSON context."
    skill = str(context.get("skill", ""))
    words = len(str(context.get("answer", "")).split())
    score = min(10, words)
    reply = {
        "score": score,
        "good": [f"Answered in {words} words"],
        "missed": [f"More on {skill}"] if score < 10 else [],
    }
    if score < 7:
        reply["weakPoint"] = f"{skill} in depth"
    return _dump(reply)


def practice_report(body):
    context = _context(body)
    if context is None:
        return "I need a JSON context."
    scores = {}
    for item in context.get("items") or []:
        scores.setdefault(str(item.get("skill", "")), []).append(float(item.get("score", 0)))
    every = [score for skill_scores in scores.values() for score in skill_scores]
    mean = sum(every) / len(every) if every else 0.0
    averages = {skill: sum(values) / len(values) for skill, values in scores.items()}
    return _dump({
        "summary": f"{len(every)} answers, average {mean:.1f}",
        "perSkill": [{"skill": skill, "avg": avg, "note": f"{len(scores[skill])} answered"}
                     for skill, avg in averages.items()],
        "weakPoints": list(context.get("openWeakPoints") or [])[:3],
        "prepareTomorrow": [skill for skill, avg in averages.items() if avg < 7],
        "levelUpRecommendations": [skill for skill, avg in averages.items() if avg >= 7],
        "levelUps": [],
        "keySkillsProgress": [],
    })


PRACTICE_REPLIES = {
    "practice_question": practice_question,
    "practice_score": practice_score,
    "practice_report": practice_report,
}
