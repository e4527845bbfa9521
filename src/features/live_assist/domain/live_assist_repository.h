#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/async/stream.h"
#include "core/error/result.h"
#include "features/live_assist/domain/live_entities.h"

namespace tandiq {

// Live assist's data side: the listening period recorded as an interview
// session, the answers, the interview prep and the answer window.
class LiveAssistRepository {
public:
    virtual ~LiveAssistRepository() = default;

    // One listening period, from the first listen to the cancel (or the end of
    // the transcription). Each event is a failure or a listen event; the
    // stream goes on after a failure.
    virtual Stream<Result<ListenEvent>> listen(InterviewPrep prep) = 0;
    virtual void resumeListening() = 0;
    // The suggested answer to a question, piece by piece; a failure ends it.
    virtual Stream<Result<QString>> answer(QString question, InterviewPrep prep,
                                           std::vector<EarlierAnswer> earlier,
                                           QStringList recentLines) = 0;
    virtual QCoro::Task<Result<InterviewPrep>> loadPrep() = 0;
    virtual QCoro::Task<Result<Unit>> savePrep(InterviewPrep prep) = 0;
    virtual QCoro::Task<bool> hasVoiceProfile() = 0;
    virtual QCoro::Task<Result<QString>> readJobDescription(QString path) = 0;
    virtual QCoro::Task<Result<Unit>> setCompact(bool compact) = 0;
    virtual QCoro::Task<Result<Unit>> toggleWindowVisible() = 0;
};

}  // namespace tandiq
