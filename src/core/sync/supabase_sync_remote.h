#pragma once

#include <memory>

#include "core/backend/backend_client.h"
#include "core/sync/iso_millis.h"
#include "core/sync/sync_remote.h"

namespace tandiq {

// SyncRemote over the backend client: changes go out through the remote
// procedure "sync_push" and come back from the table "sync_rows".
class SupabaseSyncRemote final : public SyncRemote {
public:
    explicit SupabaseSyncRemote(std::shared_ptr<BackendClient> client);

    std::optional<QString> account() const override;
    QCoro::Task<> push(std::vector<RemoteRow> rows) override;
    QCoro::Task<PulledPage> pull(qint64 after, int limit) override;

    // The argument object of "sync_push" for these changes (their data is
    // moved into it).
    static nlohmann::ordered_json pushArguments(std::vector<RemoteRow> rows);
    // One change of a "sync_rows" reply (its data is moved out of it). An item
    // that lacks a field or holds one of the wrong kind is no change: it
    // throws std::invalid_argument whose text gives the item's table, its key
    // and what is wrong.
    static RemoteRow rowFromJson(nlohmann::ordered_json json);

private:
    std::shared_ptr<BackendClient> client_;
};

}  // namespace tandiq
