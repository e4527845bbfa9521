/*
 * Carries row changes between RemoteRow and the backend's JSON. Outgoing rows are packed into one
 * argument object and sent in a single call. Incoming rows are fetched in order of sequence number
 * and checked one by one, so a damaged item becomes a message in the page while the others still
 * arrive. The object holds only the shared client, and its coroutines keep their own reference to
 * it.
 */
#include "core/sync/supabase_sync_remote.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tandiq {

using nlohmann::ordered_json;

SupabaseSyncRemote::SupabaseSyncRemote(std::shared_ptr<BackendClient> client)
    : client_(std::move(client)) {}

// A session whose user id is empty counts as no account, the same as no session at all.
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
        // A row without data is sent with an explicit JSON null, so each change has the same five
        // members.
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
    // This copy lives in the coroutine's frame and keeps the client alive across the wait, even if
    // this object is destroyed meanwhile.
    std::shared_ptr<BackendClient> client = client_;
    ordered_json arguments = pushArguments(std::move(rows));
    co_await client->rpc(QStringLiteral("sync_push"), std::move(arguments));
}

namespace {

// A received value as it goes into a log line: text as it is, anything else as
// JSON; cut short, since a damaged item may hold anything.
std::string shown(const ordered_json* value) {
    if (value == nullptr) {
        return "(none)";
    }
    std::string text = value->is_string() ? value->get<std::string>() : value->dump();
    // Counted in bytes of UTF-8, before the dots: a text of 100 bytes comes out as 83.
    constexpr std::size_t kLongest = 80;
    if (text.size() > kLongest) {
        text.resize(kLongest);
        text += "...";
    }
    return text;
}

// Tells an absent member (null pointer) from one that holds JSON null. The pointer refers into the
// item and is valid only while the item keeps that member.
const ordered_json* field(const ordered_json& item, const char* key) {
    const auto found = item.find(key);
    return found == item.end() ? nullptr : &*found;
}

std::optional<QString> nonEmptyText(const ordered_json* value) {
    if (value == nullptr || !value->is_string() || value->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

// Checks for an object itself, since pull calls it on items that have not been examined yet. A
// number such as 7.0 is not an integer to the JSON library and gives none.
std::optional<qint64> sequenceNumber(const ordered_json& item) {
    const ordered_json* seq = item.is_object() ? field(item, "seq") : nullptr;
    if (seq == nullptr || !seq->is_number_integer()) {
        return std::nullopt;
    }
    return seq->get<qint64>();
}

}  // namespace

RemoteRow SupabaseSyncRemote::rowFromJson(ordered_json json) {
    if (!json.is_object()) {
        throw std::invalid_argument(shown(nullptr) + " " + shown(nullptr) +
                                    ": the item is not an object but " + shown(&json));
    }
    // Faults are collected rather than thrown at once, so one message names them all. An item with
    // uid "a1" that lacks tbl and deleted gives "(none) a1: tbl is missing, deleted is missing".
    std::vector<std::string> faults;
    const auto fault = [&faults](const ordered_json* value, const char* name, const char* want) {
        faults.push_back(std::string(name) +
                         (value == nullptr ? " is missing" : " is not " + std::string(want)));
    };
    RemoteRow row;
    if (const std::optional<qint64> seq = sequenceNumber(json)) {
        row.seq = *seq;
    } else {
        fault(field(json, "seq"), "seq", "an integer");
    }
    const ordered_json* tbl = field(json, "tbl");
    const ordered_json* uid = field(json, "uid");
    if (const std::optional<QString> text = nonEmptyText(tbl)) {
        row.tbl = *text;
    } else {
        fault(tbl, "tbl", "text");
    }
    if (const std::optional<QString> text = nonEmptyText(uid)) {
        row.uid = *text;
    } else {
        fault(uid, "uid", "text");
    }
    // A missing flag is a fault, not a default of false, so a damaged deletion cannot pass for a
    // live row.
    if (const ordered_json* deleted = field(json, "deleted"); deleted && deleted->is_boolean()) {
        row.deleted = deleted->get<bool>();
    } else {
        fault(deleted, "deleted", "true or false");
    }
    const ordered_json* updatedAt = field(json, "updated_at");
    const std::optional<qint64> at =
        updatedAt && updatedAt->is_string()
            ? millisFromIso(QString::fromStdString(updatedAt->get<std::string>()))
            : std::nullopt;
    if (at) {
        row.at = *at;
    } else {
        fault(updatedAt, "updated_at", "a date-time with a time zone");
    }
    // No data (none or null) is a deletion, as the apply reads it.
    if (const auto data = json.find("data"); data != json.end() && data->is_object()) {
        // Only the value of this member is moved out; tbl and uid still point at intact members
        // for the message below.
        row.data = std::move(*data);
    } else if (data != json.end() && !data->is_null()) {
        fault(&*data, "data", "an object or null");
    }
    if (!faults.empty()) {
        std::string text = shown(tbl) + " " + shown(uid) + ": ";
        for (std::size_t i = 0; i < faults.size(); ++i) {
            text += (i == 0 ? "" : ", ") + faults[i];
        }
        throw std::invalid_argument(text);
    }
    return row;
}

// Returns one page of changes whose sequence number is greater than after. A reply that is not a
// list fails the whole call, unlike a bad item.
QCoro::Task<PulledPage> SupabaseSyncRemote::pull(qint64 after, int limit) {
    std::shared_ptr<BackendClient> client = client_;
    RestSelect select = client->select(
        QStringLiteral("sync_rows"),
        {QStringLiteral("tbl"), QStringLiteral("uid"), QStringLiteral("data"),
         QStringLiteral("deleted"), QStringLiteral("updated_at"), QStringLiteral("seq")});
    // Ascending order makes the last number read the highest in the page, so passing it as the
    // next after continues without gaps or repeats.
    select.greaterThan(QStringLiteral("seq"), QString::number(after))
        .orderAscending(QStringLiteral("seq"))
        .limit(limit);
    ordered_json reply = co_await select.execute();
    if (!reply.is_array()) {
        throw std::invalid_argument("The sync_rows reply is not a list: " + shown(&reply));
    }
    PulledPage page;
    // Counts refused items too, so it equals the changes plus the malformed messages and can be
    // compared with the limit.
    page.items = reply.size();
    page.changes.reserve(reply.size());
    for (ordered_json& item : reply) {
        // Read before the item is moved away, and kept even if the item is then refused. With
        // items 5, 6 and 7 where 7 lacks its tbl, lastSeq is 7 with two changes and one message,
        // so the bad item is not fetched again by a pull after 7. An item without a readable
        // number leaves lastSeq as it was.
        if (const std::optional<qint64> seq = sequenceNumber(item)) {
            page.lastSeq = seq;
        }
        try {
            page.changes.push_back(rowFromJson(std::move(item)));
        } catch (const std::invalid_argument& malformed) {
            page.malformed.push_back(QString::fromStdString(malformed.what()));
        }
    }
    co_return page;
}

}  // namespace tandiq
