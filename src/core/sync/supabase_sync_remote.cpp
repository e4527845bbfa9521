#include "core/sync/supabase_sync_remote.h"

#include <stdexcept>

namespace tandiq {

using nlohmann::ordered_json;

SupabaseSyncRemote::SupabaseSyncRemote(std::shared_ptr<BackendClient> client)
    : client_(std::move(client)) {}

std::optional<QString> SupabaseSyncRemote::account() const {
    const std::optional<BackendSession> session = client_->auth().currentSession();
    if (!session || session->user.id.isEmpty()) {
        return std::nullopt;
    }
    return session->user.id;
}

ordered_json SupabaseSyncRemote::pushArguments(std::vector<RemoteRow> rows) {
    ordered_json changes = ordered_json::array();
    for (RemoteRow& row : rows) {
        ordered_json change = ordered_json::object();
        change["tbl"] = row.tbl.toStdString();
        change["uid"] = row.uid.toStdString();
        change["data"] = row.data ? std::move(*row.data) : ordered_json();
        change["deleted"] = row.deleted;
        change["updated_at"] = isoUtcMillis(row.at).toStdString();
        changes.push_back(std::move(change));
    }
    ordered_json arguments = ordered_json::object();
    arguments["rows"] = std::move(changes);
    return arguments;
}

QCoro::Task<> SupabaseSyncRemote::push(std::vector<RemoteRow> rows) {
    std::shared_ptr<BackendClient> client = client_;
    ordered_json arguments = pushArguments(std::move(rows));
    co_await client->rpc(QStringLiteral("sync_push"), std::move(arguments));
}

namespace {

QString textOf(const ordered_json& value) {
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return value.is_null() ? QString() : QString::fromStdString(value.dump());
}

}  // namespace

RemoteRow SupabaseSyncRemote::rowFromJson(ordered_json json) {
    if (!json.is_object() || !json.contains("seq") || !json["seq"].is_number_integer()) {
        throw std::invalid_argument("A sync change without a sequence number: " + json.dump());
    }
    RemoteRow row;
    row.seq = json["seq"].get<qint64>();
    row.tbl = textOf(json.value("tbl", ordered_json()));
    row.uid = textOf(json.value("uid", ordered_json()));
    if (const auto data = json.find("data"); data != json.end() && !data->is_null()) {
        row.data = std::move(*data);
    }
    const ordered_json deleted = json.value("deleted", ordered_json());
    row.deleted = deleted.is_boolean() && deleted.get<bool>();
    row.at = millisFromIso(textOf(json.value("updated_at", ordered_json()))).value_or(0);
    return row;
}

QCoro::Task<std::vector<RemoteRow>> SupabaseSyncRemote::pull(qint64 after, int limit) {
    std::shared_ptr<BackendClient> client = client_;
    RestSelect select = client->select(
        QStringLiteral("sync_rows"),
        {QStringLiteral("tbl"), QStringLiteral("uid"), QStringLiteral("data"),
         QStringLiteral("deleted"), QStringLiteral("updated_at"), QStringLiteral("seq")});
    select.greaterThan(QStringLiteral("seq"), QString::number(after))
        .orderAscending(QStringLiteral("seq"))
        .limit(limit);
    ordered_json reply = co_await select.execute();
    if (!reply.is_array()) {
        throw std::invalid_argument("The sync_rows reply is not a list: " + reply.dump());
    }
    std::vector<RemoteRow> rows;
    rows.reserve(reply.size());
    for (ordered_json& item : reply) {
        rows.push_back(rowFromJson(std::move(item)));
    }
    co_return rows;
}

}  // namespace tandiq
