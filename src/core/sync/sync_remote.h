#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

#include "core/sync/remote_row.h"

namespace tandiq {

// The backend as the sync engine sees it.
class SyncRemote {
public:
    virtual ~SyncRemote() = default;

    // The backend user id of the current session; none without a session.
    virtual std::optional<QString> account() const = 0;
    // Completes when the backend has accepted every change.
    virtual QCoro::Task<> push(std::vector<RemoteRow> rows) = 0;
    // The account's next changes after the sequence number `after`, ordered by it.
    virtual QCoro::Task<std::vector<RemoteRow>> pull(qint64 after, int limit) = 0;
};

}  // namespace tandiq
