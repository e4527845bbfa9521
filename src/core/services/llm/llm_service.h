#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include "core/async/stream.h"
#include "core/error/exceptions.h"

namespace tandiq {

// The AI client: every AI request of the application goes to the backend's AI
// endpoint through it, authorised as the signed-in user.
//
// A refused request fails with LlmException (status, reply body, Retry-After
// wait); nobody signed in (or an anonymous user) gives LlmException 401
// "Not signed in." without any request; no connection gives SocketException.
// Streams are single-subscription, start their request when listened to and,
// once cancelled, deliver nothing more.
class LlmService {
public:
    virtual ~LlmService() = default;

    // Wakes the endpoint up with a GET; every failure is swallowed.
    virtual QCoro::Task<> warmUp() = 0;

    // The live answer to a question, piece by piece as the reply streams in.
    virtual Stream<QString> answer(QString question, QString context) = 0;

    // A task request ("practice_question", "practice_score", "practice_report",
    // "coach_answer", "coach_summary"): the whole reply text.
    virtual QCoro::Task<QString> practice(QString task, QString context) = 0;

    // An interview summary (task "summary"), piece by piece.
    virtual Stream<QString> summarize(QString context) = 0;

    // The résumé's skills (task "skills"): the whole reply text.
    virtual QCoro::Task<QString> extractResumeSkills(QString text) = 0;

    // The transcript of WAV bytes (task "transcribe"), trimmed.
    virtual QCoro::Task<QString> transcribeAudio(QByteArray wavBytes,
                                                 QString prompt = QString()) = 0;
};

}  // namespace tandiq
