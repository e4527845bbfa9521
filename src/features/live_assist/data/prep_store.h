#pragma once

#include <QDateTime>
#include <memory>

#include <QCoroTask>

#include "core/database/app_database.h"
#include "core/error/result.h"
#include "features/live_assist/domain/live_entities.h"

namespace tandiq {

// The interview prep stored in the account's database; a missing or
// unreadable one reads as a new prep.
QCoro::Task<Result<InterviewPrep>> loadStoredPrep(std::shared_ptr<AppDatabase> database);

// Stores the prep, stamped `at`, or gives the failure the candidate reads.
QCoro::Task<Result<Unit>> storePrep(std::shared_ptr<AppDatabase> database, InterviewPrep prep,
                                    QDateTime at);

}  // namespace tandiq
