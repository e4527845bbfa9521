#include "core/sync/supabase_sync_remote.h"

#include <QDateTime>
#include <QRegularExpression>
#include <stdexcept>

namespace tandiq {

using nlohmann::ordered_json;

QString isoUtcMillis(qint64 millis) {
    return QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC).toString(Qt::ISODateWithMs);
}

std::optional<qint64> millisFromIso(const QString& text) {
    // Qt rounds a fraction longer than milliseconds; the instant is rounded down.
    static const QRegularExpression fraction(QStringLiteral("\\.(\\d+)"));
    QString normalised = text.trimmed();
    const QRegularExpressionMatch match = fraction.match(normalised);
    if (match.hasMatch()) {
        const QString digits = (match.captured(1) + QStringLiteral("000")).left(3);
        normalised.replace(match.capturedStart(1), match.capturedLength(1), digits);
    }
    const QDateTime moment = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        return std::nullopt;
    }
    return moment.toMSecsSinceEpoch();
}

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

RemoteRow SupabaseSyncRemote::rowFromJson(const ordered_json& json) {
    if (!json.is_object() || !json.contains("seq") || !json["seq"].is_number_integer()) {
        throw std::invalid_argument("A sync change without a sequence number: " + json.dump());
    }
    RemoteRow row;
    row.seq = json["seq"].get<qint64>();
    row.tbl = textOf(json.value("tbl", ordered_json()));
    row.uid = textOf(json.value("uid", ordered_json()));
    const ordered_json data = json.value("data", ordered_json());
    if (!data.is_null()) {
        row.data = data;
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
    const ordered_json reply = co_await select.execute();
    if (!reply.is_array()) {
        throw std::invalid_argument("The sync_rows reply is not a list: " + reply.dump());
    }
    std::vector<RemoteRow> rows;
    rows.reserve(reply.size());
    for (const ordered_json& item : reply) {
        rows.push_back(rowFromJson(item));
    }
    co_return rows;
}

}  // namespace tandiq
