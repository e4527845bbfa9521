/*
 * Turns loosely shaped AI replies and stored JSON text into plain Qt values, and builds a glossary
 * from a profile's skills. aiObject is the strict entry and throws when it finds no object; the
 * readers after it answer a wrong shape with null, an empty text or list, or no number. A caller
 * can therefore chain aiMember into aiString, aiStrings or aiNumber without checking each step.
 */
#include <cmath>
#include <set>

#include "features/practice/interim/ai_client_interim.h"
#include "features/practice/interim/profile_interim.h"

namespace tandiq {

namespace {

std::optional<double> finite(double value) {
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

AiJson aiObject(const QString& reply) {
    // Cutting from the first { to the last } drops any prose around the object: Sure: {"a":1} done
    // becomes {"a":1}.
    const qsizetype first = reply.indexOf(QLatin1Char('{'));
    const qsizetype last = reply.lastIndexOf(QLatin1Char('}'));
    if (first < 0 || last < 0 || first >= last) {
        throw FormatException(QStringLiteral("No JSON in the AI reply"));
    }
    AiJson value = AiJson::parse(reply.mid(first, last - first + 1).toStdString());
    if (!value.is_object()) {
        throw FormatException(QStringLiteral("The AI reply is not a JSON object"));
    }
    return value;
}

const AiJson& aiMember(const AiJson& object, std::string_view key) {
    // Static, so the reference given for an absent key outlives the call; a found member's
    // reference lives only as long as the object.
    static const AiJson none;
    if (!object.is_object()) {
        return none;
    }
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

QString aiString(const AiJson& value) {
    if (!value.is_string()) {
        return {};
    }
    return QString::fromStdString(value.get<std::string>()).trimmed();
}

QStringList aiStrings(const AiJson& value) {
    QStringList texts;
    if (!value.is_array()) {
        return texts;
    }
    for (const AiJson& element : value) {
        const QString text = aiString(element);
        if (!text.isEmpty()) {
            texts.push_back(text);
        }
    }
    return texts;
}

std::optional<double> aiNumber(const AiJson& value) {
    if (value.is_number()) {
        return finite(value.get<double>());
    }
    if (value.is_null()) {
        return std::nullopt;
    }
    const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                           : QString::fromStdString(value.dump());
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    return ok ? finite(parsed) : std::nullopt;
}

QStringList decodeStrings(const std::optional<QString>& stored) {
    if (!stored) {
        return {};
    }
    // With exceptions turned off, broken text gives a discarded value and so an empty list.
    const AiJson value = AiJson::parse(stored->toStdString(), nullptr, false);
    return value.is_discarded() ? QStringList() : aiStrings(value);
}

QStringList buildGlossary(const Profile& profile) {
    QStringList terms;
    std::set<QString> seen;
    for (const Skill& skill : profile.skills) {
        const QString name = skill.name.trimmed();
        QString key;
        for (const QChar c : name.toLower()) {
            if (c.isLetterOrNumber()) {
                key.append(c);
            }
        }
        // The first spelling wins: Node.js and NodeJS share the key nodejs, so the later one is
        // dropped.
        if (name.isEmpty() || key.isEmpty() || !seen.insert(key).second) {
            continue;
        }
        terms.push_back(name);
        if (terms.size() == 150) {
            break;
        }
    }
    return terms;
}

}  // namespace tandiq
