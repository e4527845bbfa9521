#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <concepts>
#include <cstdint>
#include <optional>
#include <variant>

namespace tandiq {

// One value as SQLite stores it: NULL, a 64-bit integer, a double, text or a blob.
// Every value that reaches a statement travels as a SqlValue and is bound, never
// spliced into the SQL text.
class SqlValue {
public:
    enum class Kind { Null, Integer, Real, Text, Blob };

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(std::nullopt_t) {}
    SqlValue(bool value) : storage_(static_cast<qint64>(value ? 1 : 0)) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) SqlValue(I value) : storage_(static_cast<qint64>(value)) {}
    SqlValue(double value);
    SqlValue(QString value);
    SqlValue(const char* utf8) : SqlValue(QString::fromUtf8(utf8)) {}
    SqlValue(QByteArray blob) : storage_(std::move(blob)) {}
    // Date-times are stored as whole seconds since the Unix epoch; an invalid
    // date-time has no such value and becomes NULL.
    SqlValue(const QDateTime& value);
    template <class T>
    SqlValue(const std::optional<T>& value) {
        if (value) {
            *this = SqlValue(*value);
        }
    }

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Conversions in the manner of SQLite's own column accessors: numbers and
    // numeric text convert; anything else throws a DatabaseException.
    qint64 toInt64() const;
    double toDouble() const;
    QString toText() const;
    QByteArray toBlob() const;
    // The stored text or bytes themselves, without a copy; only for a value of
    // that kind.
    const QString& storedText() const { return std::get<QString>(storage_); }
    const QByteArray& storedBlob() const { return std::get<QByteArray>(storage_); }

    // A readable form for messages and debugging.
    QString toDebugString() const;

    bool operator==(const SqlValue&) const = default;

private:
    std::variant<std::monostate, qint64, double, QString, QByteArray> storage_;
};

size_t qHash(const SqlValue& value, size_t seed = 0);

}  // namespace tandiq
