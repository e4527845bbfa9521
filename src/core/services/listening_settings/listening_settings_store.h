#pragma once

#include <memory>

#include <QCoroTask>

#include "core/async/clock.h"
#include "core/database/app_database.h"
#include "core/services/listening_settings/listening_settings.h"

namespace tandiq {

// The open account's listening settings, kept in the context document of
// kind and name "listening" (device-local: never synchronised).
class ListeningSettingsStore {
public:
    ListeningSettingsStore(std::shared_ptr<AppDatabase> database, std::shared_ptr<Clock> clock);

    // The defaults without a document or for a damaged one; an error of the
    // database itself reaches the caller.
    QCoro::Task<ListeningSettings> read();
    // Inserts or replaces the document.
    QCoro::Task<> write(ListeningSettings settings);
    // Reads the stored settings afresh and writes them back with only the
    // given choices changed, so one made meanwhile elsewhere survives.
    QCoro::Task<> change(std::optional<bool> cloud, std::optional<bool> denoise,
                         std::optional<MatchSensitivity> sensitivity = std::nullopt);

private:
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<Clock> clock_;
};

}  // namespace tandiq
