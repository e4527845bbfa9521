#include "core/database/sqlite/sql_value.h"

#include <QHashFunctions>
#include <cmath>

#include "core/database/sqlite/database_exception.h"
#include "core/database/sqlite/local_offset_span.h"

namespace tandiq {

SqlValue::SqlValue(double value) {
    // SQLite binds NaN as NULL; keep that visible here rather than surprising later.
    if (!std::isnan(value)) {
        storage_ = value;
    }
}

SqlValue::SqlValue(QString value)
    // A null QString is still text: it must not turn into SQL NULL on the way in.
    : storage_(value.isNull() ? QString(QLatin1String("")) : std::move(value)) {}

namespace {

// Local dates and times to seconds since the epoch. Qt converts every local
// time through the C library, which with TZ unset reads /etc/localtime again
// for each value; here the system zone is read once per thread and the offset
// of the span between two of its changes is kept (a change of zone is picked
// up at the next start). Within a day of a change of offset a local time may
// be ambiguous or missing, and only Qt's own conversion knows which instant
// was meant, so those values take it.
class LocalTimeToEpoch {
public:
    qint64 operator()(const QDateTime& value) {
        if (!span_.isValid()) {
            return value.toSecsSinceEpoch();
        }
        const qint64 wall = (value.date().toJulianDay() - kEpochJulianDay) * kDay +
                            value.time().msecsSinceStartOfDay() / 1000;
        qint64 utc = wall - span_.offset();
        if (!span_.contains(utc)) {
            utc = wall - span_.offsetAt(utc);
        }
        if (span_.contains(utc - kDay) && span_.contains(utc + kDay)) {
            return utc;
        }
        return value.toSecsSinceEpoch();
    }

private:
    static constexpr qint64 kDay = 24 * 60 * 60;
    static constexpr qint64 kEpochJulianDay = 2440588;  // 1970-01-01

    LocalOffsetSpan span_;
};

qint64 epochSeconds(const QDateTime& value) {
    if (value.timeSpec() != Qt::LocalTime) {
        return value.toSecsSinceEpoch();
    }
    thread_local LocalTimeToEpoch localTime;
    return localTime(value);
}

}  // namespace

SqlValue::SqlValue(const QDateTime& value) {
    if (value.isValid()) {
        storage_ = epochSeconds(value);
    }
}

qint64 SqlValue::toInt64() const {
    switch (kind()) {
        case Kind::Integer:
            return std::get<qint64>(storage_);
        case Kind::Real:
            return static_cast<qint64>(std::get<double>(storage_));
        case Kind::Text: {
            bool ok = false;
            const qint64 parsed = std::get<QString>(storage_).trimmed().toLongLong(&ok);
            if (ok) {
                return parsed;
            }
            break;
        }
        default:
            break;
    }
    throw DatabaseException(QStringLiteral("Expected an integer, found %1").arg(toDebugString()));
}

double SqlValue::toDouble() const {
    switch (kind()) {
        case Kind::Integer:
            return static_cast<double>(std::get<qint64>(storage_));
        case Kind::Real:
            return std::get<double>(storage_);
        case Kind::Text: {
            bool ok = false;
            const double parsed = std::get<QString>(storage_).trimmed().toDouble(&ok);
            if (ok) {
                return parsed;
            }
            break;
        }
        default:
            break;
    }
    throw DatabaseException(QStringLiteral("Expected a number, found %1").arg(toDebugString()));
}

QString SqlValue::toText() const {
    switch (kind()) {
        case Kind::Integer:
            return QString::number(std::get<qint64>(storage_));
        case Kind::Real:
            return QString::number(std::get<double>(storage_), 'g', 17);
        case Kind::Text:
            return std::get<QString>(storage_);
        case Kind::Blob:
            return QString::fromUtf8(std::get<QByteArray>(storage_));
        case Kind::Null:
            break;
    }
    throw DatabaseException(QStringLiteral("Expected a text, found NULL"));
}

QByteArray SqlValue::toBlob() const {
    if (kind() == Kind::Blob) {
        return std::get<QByteArray>(storage_);
    }
    if (kind() == Kind::Null) {
        throw DatabaseException(QStringLiteral("Expected a blob, found NULL"));
    }
    return toText().toUtf8();
}

QString SqlValue::toDebugString() const {
    switch (kind()) {
        case Kind::Null:
            return QStringLiteral("NULL");
        case Kind::Integer:
        case Kind::Real:
            return toText();
        case Kind::Text:
            return QLatin1Char('\'') + std::get<QString>(storage_) + QLatin1Char('\'');
        case Kind::Blob:
            return QStringLiteral("<blob of %1 bytes>").arg(std::get<QByteArray>(storage_).size());
    }
    return {};
}

size_t qHash(const SqlValue& value, size_t seed) {
    switch (value.kind()) {
        case SqlValue::Kind::Null:
            return qHash(0, seed);
        case SqlValue::Kind::Integer:
            return qHashMulti(seed, 1, value.toInt64());
        case SqlValue::Kind::Real:
            return qHashMulti(seed, 2, value.toDouble());
        case SqlValue::Kind::Text:
            return qHashMulti(seed, 3, value.toText());
        case SqlValue::Kind::Blob:
            return qHashMulti(seed, 4, value.toBlob());
    }
    return seed;
}

}  // namespace tandiq
