/*
 * Converts SQL values to JSON and checks JSON values against a local column before turning them
 * back into SQL values. An empty optional means that the value does not fit, which is distinct
 * from an accepted null. Helpers describe the expected kind in words, measure serialised data and
 * write a list of texts as a JSON array.
 */
#include "core/sync/sync_values.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace tandiq {

using nlohmann::ordered_json;

namespace {

// A number without a fraction within the range of a 64-bit integer.
std::optional<qint64> wholeNumber(const ordered_json& value) {
    switch (value.type()) {
        case ordered_json::value_t::number_integer:
            return value.get<qint64>();
        case ordered_json::value_t::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            // A larger value would turn negative in the cast below.
            if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
                return std::nullopt;
            }
            return static_cast<qint64>(number);
        }
        case ordered_json::value_t::number_float: {
            // -2^63 and 2^63 are exact doubles; the latter is out of range.
            constexpr double kLimit = 9223372036854775808.0;
            const double number = value.get<double>();
            // Accepts 3.0 as 3 and rejects 3.5. NaN fails the first comparison because it is
            // unequal to itself, and infinities fail the range checks. The checks must precede the
            // cast, which is undefined for a double out of range.
            if (std::trunc(number) != number || number < -kLimit || number >= kLimit) {
                return std::nullopt;
            }
            return static_cast<qint64>(number);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

ordered_json jsonFromSql(const SqlValue& value) {
    switch (value.kind()) {
        case SqlValue::Kind::Null:
            return nullptr;
        case SqlValue::Kind::Integer:
            return value.toInt64();
        case SqlValue::Kind::Real:
            return value.toDouble();
        case SqlValue::Kind::Text:
            return value.toText().toStdString();
        case SqlValue::Kind::Blob:
            // Bytes travel as Base64 text. fittedValue does not decode them: it takes any string
            // as plain text.
            return value.toBlob().toBase64().toStdString();
    }
    return nullptr;
}

std::optional<SqlValue> fittedValue(const ordered_json& value, const LocalColumn& column) {
    if (value.is_null()) {
        // SqlValue() is an accepted null, while std::nullopt rejects the value because the column
        // cannot hold null.
        return column.nullable ? std::optional<SqlValue>(SqlValue()) : std::nullopt;
    }
    switch (column.type) {
        case ColumnType::Text:
            if (value.is_string()) {
                return SqlValue(QString::fromStdString(value.get<std::string>()));
            }
            return std::nullopt;
        case ColumnType::Real:
            // Integers count as numbers too, so 2 is stored as 2.0. A numeric string such as "2"
            // is rejected.
            if (value.is_number()) {
                return SqlValue(value.get<double>());
            }
            return std::nullopt;
        case ColumnType::Integer:
        case ColumnType::DateTime:
            if (const std::optional<qint64> number = wholeNumber(value)) {
                return SqlValue(*number);
            }
            return std::nullopt;
        case ColumnType::Boolean: {
            if (value.is_boolean()) {
                return SqlValue(value.get<bool>());
            }
            const std::optional<qint64> number = wholeNumber(value);
            // Booleans may arrive as numbers, since jsonFromSql writes a stored integer as a
            // number. 1.0 also passes, but 2 does not.
            if (number && (*number == 0 || *number == 1)) {
                return SqlValue(*number);
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The wording has to follow what fittedValue accepts for each type, so change the two together.
QString expectedValue(const LocalColumn& column) {
    switch (column.type) {
        case ColumnType::Text:
            return QStringLiteral("text");
        case ColumnType::Real:
            return QStringLiteral("a number");
        case ColumnType::Integer:
            return QStringLiteral("an integer");
        case ColumnType::DateTime:
            return QStringLiteral("a date-time in whole seconds");
        case ColumnType::Boolean:
            return QStringLiteral("true, false, 0 or 1");
    }
    return {};
}

qint64 dataBytes(const ordered_json& data) {
    // Counts the UTF-8 bytes of the compact form, without added spaces: {"a":1} is 7 bytes. dump()
    // throws if a string in the data is not valid UTF-8.
    return static_cast<qint64>(data.dump().size());
}

SqlValue textList(const std::vector<QString>& texts) {
    QString list;
    // Room for the two brackets plus two quotes and a comma per text: "a" and "b" reserve 10
    // characters, and ["a","b"] uses 9. Escapes can exceed this, in which case the string simply
    // grows.
    list.reserve(2 + std::accumulate(texts.begin(), texts.end(), qsizetype{0},
                                     [](qsizetype room, const QString& text) {
                                         return room + text.size() + 3;
                                     }));
    list += QLatin1Char('[');
    for (const QString& text : texts) {
        // More than the opening bracket means a text was already written. Even an empty text
        // leaves its two quotes, so the comma is not lost; an empty list gives [].
        if (list.size() > 1) {
            list += QLatin1Char(',');
        }
        list += QLatin1Char('"');
        for (const QChar c : text) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
                list += QLatin1Char('\\');
                list += c;
            } else if (c.unicode() < 0x20) {
                list += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                list += c;
            }
        }
        list += QLatin1Char('"');
    }
    list += QLatin1Char(']');
    return list;
}

}  // namespace tandiq
