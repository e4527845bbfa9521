/*
 * Reads skills and years of experience out of a reply's JSON, writes skills back as JSON, and
 * groups them by category for display or as text. Both readers first cut the reply down to its
 * outermost braces, but they fail differently: parseSkills() throws, parseExperienceYears() gives
 * none. The category table sets both the labels and the sort order, and keys are compared in lower
 * case, as skillOf() stores them.
 */
#include "core/skills/skills.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/ai/ai_json.h"

namespace tandiq {
namespace {

struct Category {
    const char16_t* key;
    const char16_t* label;
};

// The position in this table is the rank, so moving a row changes the order of the groups.
constexpr Category kCategories[] = {
    {u"technical", u"Technical"},
    {u"tools", u"Tools and platforms"},
    {u"certification", u"Certifications"},
    {u"domain", u"Domain and functional"},
    {u"management", u"Management and leadership"},
    {u"analytical", u"Analytical"},
    {u"soft", u"Soft skills"},
};
// Must equal the number of rows above: skillCategoryLabel() indexes the table with any rank below
// it.
constexpr int kOtherRank = 7;

const QString kOther = QStringLiteral("other");

// The JSON from the first "{" to the last "}", or none when there is no such span.
std::optional<QString> braceSpan(const QString& text) {
    // Words around the JSON are ignored, as in a reply that opens with a sentence and closes with
    // a remark. A closing brace that stands only before the first opening one gives none.
    const qsizetype open = text.indexOf(u'{');
    const qsizetype close = text.lastIndexOf(u'}');
    if (open < 0 || close < 0 || close <= open) {
        return std::nullopt;
    }
    return text.mid(open, close - open + 1);
}

AiJson decodeSpan(const QString& span) {
    // The view passed on points into this array, which therefore needs a name and must live
    // through the decoding.
    const QByteArray utf8 = span.toUtf8();
    return decodeJson(std::string_view(utf8.constData(), utf8.size()));
}

// The value must be a string, as get_ref throws for another type; callers check first.
QString textOf(const AiJson& value) {
    return QString::fromStdString(value.get_ref<const std::string&>());
}

// A missing or blank name rejects the element, while a category of the wrong type is merely left
// out. " Tools " is stored as "tools", so that it matches the table.
std::optional<Skill> skillOf(const AiJson& element) {
    if (!element.is_object()) {
        return std::nullopt;
    }
    const AiJson& name = aiMember(element, "name");
    if (!name.is_string() || textOf(name).trimmed().isEmpty()) {
        return std::nullopt;
    }
    Skill skill{textOf(name).trimmed(), QString(), std::nullopt};
    const AiJson& evidence = aiMember(element, "evidence");
    if (evidence.is_string()) {
        skill.evidence = textOf(evidence).trimmed();
    } else if (!evidence.is_null()) {
        // Evidence of another type means the element is not a skill we can trust.
        return std::nullopt;
    }
    const AiJson& category = aiMember(element, "category");
    if (category.is_string() && !textOf(category).trimmed().isEmpty()) {
        skill.category = textOf(category).trimmed().toLower();
    }
    return skill;
}

}  // namespace

std::vector<Skill> parseSkills(const QString& text) {
    const std::optional<QString> span = braceSpan(text);
    if (!span) {
        throw FormatException(QStringLiteral("No JSON in the skills reply"));
    }
    const AiJson document = decodeSpan(*span);
    const AiJson& list = aiMember(document, "skills");
    if (!list.is_array()) {
        throw FormatException(QStringLiteral("No \"skills\" list"));
    }
    std::vector<Skill> skills;
    for (const AiJson& element : list) {
        if (std::optional<Skill> skill = skillOf(element)) {
            skills.push_back(std::move(*skill));
        }
    }
    // Unusable elements are skipped one by one, so this also catches a list in which none was
    // usable.
    if (skills.empty()) {
        throw FormatException(QStringLiteral("Empty skills list"));
    }
    return skills;
}

QString encodeSkills(const std::vector<Skill>& skills) {
    AiJson list = AiJson::array();
    for (const Skill& skill : skills) {
        AiJson entry = AiJson::object();
        entry["name"] = skill.name.toStdString();
        entry["evidence"] = skill.evidence.toStdString();
        if (skill.category) {
            entry["category"] = skill.category->toStdString();
        }
        list.push_back(std::move(entry));
    }
    AiJson document = AiJson::object();
    document["skills"] = std::move(list);
    return QString::fromStdString(document.dump());
}

// The match is exact: "tools" gives 1, while "Tools" and unknown keys give 7.
int skillCategoryRank(const QString& key) {
    for (int rank = 0; rank < static_cast<int>(std::size(kCategories)); ++rank) {
        if (key == QStringView(kCategories[rank].key)) {
            return rank;
        }
    }
    return kOtherRank;
}

QString skillCategoryLabel(const QString& key) {
    const int rank = skillCategoryRank(key);
    if (rank < kOtherRank) {
        return QString::fromUtf16(kCategories[rank].label);
    }
    if (key == kOther) {
        return QStringLiteral("Other");
    }
    // An unknown key serves as its own label, "robotics" becoming "Robotics"; an empty key stays
    // empty.
    return key.left(1).toUpper() + key.mid(1);
}

SkillGroups groupSkills(const std::vector<Skill>& skills) {
    SkillGroups groups;
    for (const Skill& skill : skills) {
        // Skills without a category share the group of those whose category is literally "other".
        const QString key = skill.category.value_or(kOther);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&key](const auto& entry) { return entry.first == key; });
        if (group == groups.end()) {
            groups.emplace_back(key, std::vector<Skill>{skill});
        } else {
            group->second.push_back(skill);
        }
    }
    // Unknown keys and "other" share rank 7 and are sorted by key, so "cooking" comes before
    // "other" and "robotics" after it. Within a group the skills keep their input order.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        const int rankA = skillCategoryRank(a.first);
        const int rankB = skillCategoryRank(b.first);
        if (rankA != rankB) {
            return rankA < rankB;
        }
        // Compared code unit by code unit, as the stored keys stand.
        return a.first < b.first;
    });
    return groups;
}

// Writes one line per group with the raw key, not the label, such as "- soft: Writing, Listening";
// no skills give an empty text.
QString describeSkills(const std::vector<Skill>& skills) {
    QStringList lines;
    for (const auto& [key, members] : groupSkills(skills)) {
        QStringList names;
        for (const Skill& skill : members) {
            names.append(skill.name);
        }
        lines.append(QStringLiteral("- ") + key + QStringLiteral(": ") +
                     names.join(QStringLiteral(", ")));
    }
    return lines.join(u'\n');
}

std::optional<int> parseExperienceYears(const QString& text) {
    const std::optional<QString> span = braceSpan(text);
    if (!span) {
        return std::nullopt;
    }
    const QByteArray utf8 = span->toUtf8();
    // With exceptions off, malformed JSON gives a discarded value instead of a throw.
    const AiJson document = AiJson::parse(utf8.constData(), utf8.constData() + utf8.size(), nullptr,
                                          /*allow_exceptions=*/false);
    const AiJson& years = aiMember(document, "experienceYears");
    if (!years.is_number()) {
        return std::nullopt;
    }
    const double value = years.get<double>();
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = std::round(value);  // halves away from zero
    // Checked after rounding: 60.4 becomes 60 and passes, 60.5 becomes 61 and gives none, and -0.4
    // counts as 0. The check also keeps the cast to int within range.
    if (rounded < 0 || rounded > 60) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

}  // namespace tandiq
