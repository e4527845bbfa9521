#pragma once

#include <QCoroTask>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/sync/remote_row.h"

namespace tandiq {

// One page of the backend's changes after a sequence number.
struct PulledPage {
    // The well-formed changes, in the order received.
    std::vector<RemoteRow> changes;
    // The items that are no change at all (a field missing or of the wrong
    // kind), each as its table, its key and what is wrong with it.
    std::vector<QString> malformed;
    // How many items the page held, well-formed or not.
    std::size_t items = 0;
    // The sequence number of the page's last item that has one.
    std::optional<qint64> lastSeq;
};

// The backend as the sync engine sees it.
class SyncRemote {
public:
    virtual ~SyncRemote() = default;

    // The backend user id of the current session; none without a session.
    virtual std::optional<QString> account() const = 0;
    // Completes when the backend has accepted every change.
    virtual QCoro::Task<> push(std::vector<RemoteRow> rows) = 0;
    // The account's next changes after the sequence number `after`, ordered by it.
    virtual QCoro::Task<PulledPage> pull(qint64 after, int limit) = 0;
};

}  // namespace tandiq
