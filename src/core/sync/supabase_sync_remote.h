#pragma once

#include <memory>

#include "core/backend/backend_client.h"
#include "core/sync/sync_remote.h"

namespace tandiq {

// SyncRemote over the backend client: changes go out through the remote
// procedure "sync_push" and come back from the table "sync_rows".
class SupabaseSyncRemote final : public SyncRemote {
public:
    explicit SupabaseSyncRemote(std::shared_ptr<BackendClient> client);

    std::optional<QString> account() const override;
    QCoro::Task<> push(std::vector<RemoteRow> rows) override;
    QCoro::Task<std::vector<RemoteRow>> pull(qint64 after, int limit) override;

    // The argument object of "sync_push" for these changes (their data is
    // moved into it).
    static nlohmann::ordered_json pushArguments(std::vector<RemoteRow> rows);
    // One change of a "sync_rows" reply; throws std::invalid_argument for an
    // object without a usable sequence number.
    static RemoteRow rowFromJson(const nlohmann::ordered_json& json);

private:
    std::shared_ptr<BackendClient> client_;
};

// Milliseconds since the epoch as ISO-8601 text in UTC with milliseconds
// ("2025-03-01T09:15:02.417Z").
QString isoUtcMillis(qint64 millis);
// The instant of ISO-8601 text with a time zone, in whole milliseconds
// (further digits dropped); none for text that is no such date-time.
std::optional<qint64> millisFromIso(const QString& text);

}  // namespace tandiq
