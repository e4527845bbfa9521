/*
 * Reads JSON of uncertain shape. decodeJson and aiObject throw a FormatException when the text as
 * a whole is unusable, while the readers for single values answer a wrong type with an empty
 * result. That lets calls be chained, such as aiString over aiMember, without checks in between.
 */
#include "core/ai/ai_json.h"

#include <cmath>

namespace tandiq {
namespace {

const AiJson kNull;

}  // namespace

AiJson decodeJson(std::string_view text) {
    try {
        return AiJson::parse(text.begin(), text.end());
    } catch (const AiJson::exception& error) {
        throw FormatException(std::string(error.what()));
    }
}

AiJson aiObject(const QString& reply) {
    // Text around the object is cut off: in a reply of "Sure: {"a":1} ok" the braces stand at 6
    // and 12, so 7 characters are parsed.
    const qsizetype open = reply.indexOf(u'{');
    const qsizetype close = reply.lastIndexOf(u'}');
    if (open < 0 || close < 0 || open >= close) {
        throw FormatException(QStringLiteral("No JSON in the AI reply"));
    }
    const QByteArray span = reply.mid(open, close - open + 1).toUtf8();
    AiJson value = decodeJson(std::string_view(span.constData(), span.size()));
    if (!value.is_object()) {
        throw FormatException(QStringLiteral("The AI reply is not a JSON object"));
    }
    return value;
}

// The result refers into the object or to the shared null, so it must not outlive the object it
// came from.
const AiJson& aiMember(const AiJson& object, std::string_view key) {
    if (!object.is_object()) {
        return kNull;
    }
    const auto found = object.find(key);
    return found == object.end() ? kNull : *found;
}

QString aiString(const AiJson& value) {
    if (!value.is_string()) {
        return QString();
    }
    return QString::fromStdString(value.get_ref<const std::string&>()).trimmed();
}

// Elements that are not strings or are blank are left out: [" a ", 3, ""] gives just "a".
QStringList aiStrings(const AiJson& value) {
    QStringList texts;
    if (!value.is_array()) {
        return texts;
    }
    for (const AiJson& element : value) {
        const QString text = aiString(element);
        if (!text.isEmpty()) {
            texts.append(text);
        }
    }
    return texts;
}

std::optional<double> aiNumber(const AiJson& value) {
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_null() || value.is_boolean() || value.is_structured() ||
               value.is_binary() || value.is_discarded()) {
        // Their text forms ("null", "true", "[...]", "{...}") are never numbers.
        return std::nullopt;
    } else {
        // Only strings get here, so "3.5" in quotes counts as 3.5.
        bool ok = false;
        number =
            QString::fromStdString(value.get_ref<const std::string&>()).trimmed().toDouble(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

QStringList decodeStrings(const std::optional<QString>& stored) {
    if (!stored) {
        return {};
    }
    const QByteArray text = stored->toUtf8();
    // Without exceptions a parse error gives a discarded value, which is no array and so ends as
    // an empty list.
    const AiJson value = AiJson::parse(text.constData(), text.constData() + text.size(), nullptr,
                                       /*allow_exceptions=*/false);
    return aiStrings(value);
}

}  // namespace tandiq
