#pragma once

#include <memory>
#include <optional>

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace tandiq {

class BackendClient;

// A REST select on one table: a column list, an optional greater-than filter,
// an ascending order with nulls last, and a row limit. Table and column names
// must be plain identifiers (letters, digits, "_"); filter values are
// percent-encoded, so no value can change the query. Errors: PostgrestException
// for error replies, SocketException when the server cannot be reached.
class RestSelect {
public:
    RestSelect(std::shared_ptr<BackendClient> client, QString table, QStringList columns);

    RestSelect& greaterThan(QString column, QString value);
    RestSelect& orderAscending(QString column);
    RestSelect& limit(int rows);

    // The path and query this select sends, e.g.
    // "/rest/v1/t?select=a,b&seq=gt.5&order=seq.asc.nullslast&limit=100".
    QString pathAndQuery() const;

    // The rows, a JSON array of objects with the selected columns.
    QCoro::Task<nlohmann::ordered_json> execute() const;

private:
    std::shared_ptr<BackendClient> client_;
    QString table_;
    QStringList columns_;
    std::optional<std::pair<QString, QString>> greaterThan_;
    std::optional<QString> order_;
    std::optional<int> limit_;
};

// Throws std::invalid_argument unless name is a plain identifier.
void requireIdentifier(const QString& name, const char* what);

}  // namespace tandiq
