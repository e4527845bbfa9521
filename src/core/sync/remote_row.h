#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace tandiq {

// One row change on its way to or from the backend.
struct RemoteRow {
    QString tbl;
    // The row's key value under its table's rule (uid or natural key).
    QString uid;
    // The row's columns as synchronised, parents as their uids; none for a
    // deletion. A pulled value is kept as received: the apply decides whether
    // it can be used.
    std::optional<nlohmann::ordered_json> data;
    bool deleted = false;
    // Time of the change, milliseconds since the Unix epoch (UTC).
    qint64 at = 0;
    // The backend's sequence number; 0 for local changes and kept orphans.
    qint64 seq = 0;

    bool operator==(const RemoteRow&) const = default;
};

}  // namespace tandiq
