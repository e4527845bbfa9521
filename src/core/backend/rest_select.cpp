/*
 * Builds the path and query of a table read and sends it as a GET through the backend client. The
 * constructor and the chained setters check and store the parts; pathAndQuery() joins them in a
 * fixed order, whatever the order of the setter calls. Names go into the query unescaped, which is
 * why each passes requireIdentifier() first.
 */
#include "core/backend/rest_select.h"

#include <stdexcept>

#include <QRegularExpression>
#include <QUrl>

#include "core/backend/backend_client.h"

namespace tandiq {

void requireIdentifier(const QString& name, const char* what) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch()) {
        throw std::invalid_argument(std::string(what) +
                                    " is not a plain identifier: " + name.toStdString());
    }
}

RestSelect::RestSelect(std::shared_ptr<BackendClient> client, QString table, QStringList columns)
    : client_(std::move(client)), table_(std::move(table)), columns_(std::move(columns)) {
    requireIdentifier(table_, "table");
    for (const QString& column : columns_) {
        requireIdentifier(column, "column");
    }
}

// Holds one filter: a second call replaces the first.
RestSelect& RestSelect::greaterThan(QString column, QString value) {
    requireIdentifier(column, "column");
    greaterThan_ = std::make_pair(std::move(column), std::move(value));
    return *this;
}

RestSelect& RestSelect::orderAscending(QString column) {
    requireIdentifier(column, "column");
    order_ = std::move(column);
    return *this;
}

// Zero is accepted and sent as "&limit=0"; without a call no limit is sent at all.
RestSelect& RestSelect::limit(int rows) {
    if (rows < 0) {
        throw std::invalid_argument("limit must not be negative");
    }
    limit_ = rows;
    return *this;
}

QString RestSelect::pathAndQuery() const {
    QString query = QStringLiteral("select=") +
                    (columns_.isEmpty() ? QStringLiteral("*") : columns_.join(QLatin1Char(',')));
    if (greaterThan_) {
        query += QStringLiteral("&%1=gt.%2")
                     .arg(greaterThan_->first,
                          QString::fromLatin1(QUrl::toPercentEncoding(greaterThan_->second)));
    }
    if (order_) {
        query += QStringLiteral("&order=%1.asc.nullslast").arg(*order_);
    }
    if (limit_) {
        query += QStringLiteral("&limit=%1").arg(*limit_);
    }
    // The two-argument arg() fills both places in one pass, so an encoded value in the query, such
    // as "%2C", is not read as a placeholder.
    return QStringLiteral("/rest/v1/%1?%2").arg(table_, query);
}

QCoro::Task<nlohmann::ordered_json> RestSelect::execute() const {
    // The client and the path are held in the coroutine's own frame, so the request can finish
    // after this object is gone.
    std::shared_ptr<BackendClient> client = client_;
    const QString path = pathAndQuery();
    co_return co_await client->restRequest("GET", path, nlohmann::ordered_json());
}

}  // namespace tandiq
