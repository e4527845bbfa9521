#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/clock.h"
#include "core/async/stream.h"
#include "core/database/app_database.h"
#include "core/error/result.h"
#include "core/services/llm/llm_service.h"
#include "features/live_assist/data/live_context.h"
#include "features/live_assist/data/period_database.h"
#include "features/live_assist/domain/live_entities.h"

namespace tandiq {

// What a live answer is made with: the profile's documents and their cache,
// the AI endpoint and the waits of its rate-limit retry, and the session the
// answer is stored under when there is one at its end.
struct LiveAnswerInputs {
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<LiveProfileCache> profiles;
    std::shared_ptr<LlmService> llm;
    std::shared_ptr<Sleeper> sleeper;
    std::shared_ptr<const Clock> clock;
    std::shared_ptr<std::optional<OpenSession>> openSession;
};

// One live answer, started when it is listened to: the context built from the
// profile, the prep, the earlier answers and the recent lines; the request
// with its rate-limit retry, the pieces passed on as they come; and the Q&A
// row once the reply has ended. Cancelling ends the request.
Stream<Result<QString>> liveAnswer(LiveAnswerInputs inputs, QString question, InterviewPrep prep,
                                   std::vector<EarlierAnswer> earlier, QStringList recentLines);

}  // namespace tandiq
