#include "core/sync/sync_values.h"

#include <limits>
#include <numeric>

namespace tandiq {

using nlohmann::ordered_json;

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
            return value.toBlob().toBase64().toStdString();
    }
    return nullptr;
}

SqlValue sqlFromJson(const ordered_json& value, const QString& column) {
    switch (value.type()) {
        case ordered_json::value_t::null:
            return SqlValue();
        case ordered_json::value_t::boolean:
            return SqlValue(value.get<bool>());
        case ordered_json::value_t::number_integer:
            return SqlValue(value.get<qint64>());
        case ordered_json::value_t::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
                break;
            }
            return SqlValue(static_cast<qint64>(number));
        }
        case ordered_json::value_t::number_float:
            return SqlValue(value.get<double>());
        case ordered_json::value_t::string:
            return SqlValue(QString::fromStdString(value.get<std::string>()));
        default:
            break;
    }
    throw BadChange("The value of " + column.toStdString() + " cannot be stored: " + value.dump());
}

qint64 dataBytes(const ordered_json& data) {
    return static_cast<qint64>(data.dump().size());
}

SqlValue textList(const std::vector<QString>& texts) {
    QString list;
    list.reserve(2 + std::accumulate(texts.begin(), texts.end(), qsizetype{0},
                                     [](qsizetype room, const QString& text) {
                                         return room + text.size() + 3;
                                     }));
    list += QLatin1Char('[');
    for (const QString& text : texts) {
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
