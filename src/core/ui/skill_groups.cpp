#include "core/ui/skill_groups.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QVariantMap>
#include <algorithm>
#include <map>

#include "core/l10n/app_localizations.h"
#include "core/l10n/localization_scope.h"

namespace tandiq {
namespace {

const QStringList& knownOrder() {
    static const QStringList order = {
        QStringLiteral("technical"), QStringLiteral("tools"),      QStringLiteral("certification"),
        QStringLiteral("domain"),    QStringLiteral("management"), QStringLiteral("analytical"),
        QStringLiteral("soft"),
    };
    return order;
}

}  // namespace

QList<SkillGroup> groupSkillsForChips(const QList<ChipSkill>& skills) {
    std::map<QString, QList<ChipSkill>> byCategory;
    for (const ChipSkill& skill : skills) {
        const QString category =
            skill.category.isEmpty() ? QStringLiteral("other") : skill.category;
        byCategory[category].append(skill);
    }
    QList<SkillGroup> groups;
    for (const QString& known : knownOrder()) {
        const auto found = byCategory.find(known);
        if (found != byCategory.end()) {
            groups.append({found->first, found->second});
            byCategory.erase(found);
        }
    }
    // std::map orders QString keys by UTF-16 code units: plain text order.
    for (const auto& [category, members] : byCategory) {
        groups.append({category, members});
    }
    return groups;
}

QString skillCategoryLabel(const QString& category, const AppLocalizations& texts) {
    if (category == QStringLiteral("technical"))
        return texts.skillCategoryTechnical();
    if (category == QStringLiteral("tools"))
        return texts.skillCategoryTools();
    if (category == QStringLiteral("certification"))
        return texts.skillCategoryCertification();
    if (category == QStringLiteral("domain"))
        return texts.skillCategoryDomain();
    if (category == QStringLiteral("management"))
        return texts.skillCategoryManagement();
    if (category == QStringLiteral("analytical"))
        return texts.skillCategoryAnalytical();
    if (category == QStringLiteral("soft"))
        return texts.skillCategorySoft();
    if (category == QStringLiteral("other"))
        return texts.skillCategoryOther();
    if (category.isEmpty())
        return category;
    return category.left(1).toUpper() + category.mid(1);
}

QmlSkillGroups::QmlSkillGroups(std::shared_ptr<const AppLocalizations> texts, QObject* parent)
    : QObject(parent), texts_(std::move(texts)) {}

QmlSkillGroups* QmlSkillGroups::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    LocalizationScope* scope = qmlEngine ? LocalizationScope::of(*qmlEngine) : nullptr;
    if (!scope) {
        jsEngine->throwError(
            QStringLiteral("SkillGroups needs the message table of a localisation scope."));
        return nullptr;
    }
    return new QmlSkillGroups(scope->table());
}

QVariantList QmlSkillGroups::group(const QVariantList& skills) const {
    QList<ChipSkill> input;
    input.reserve(skills.size());
    for (const QVariant& entry : skills) {
        const QVariantMap map = entry.toMap();
        input.append({map.value(QStringLiteral("name")).toString(),
                      map.value(QStringLiteral("evidence")).toString(),
                      map.value(QStringLiteral("category")).toString()});
    }
    QVariantList result;
    for (const SkillGroup& group : groupSkillsForChips(input)) {
        QVariantList members;
        for (const ChipSkill& skill : group.skills) {
            members.append(QVariantMap{{QStringLiteral("name"), skill.name},
                                       {QStringLiteral("evidence"), skill.evidence},
                                       {QStringLiteral("category"), skill.category}});
        }
        const QString label = skillCategoryLabel(group.category, *texts_);
        result.append(QVariantMap{
            {QStringLiteral("key"), QStringLiteral("skills-") + group.category},
            {QStringLiteral("category"), group.category},
            {QStringLiteral("label"), label},
            {QStringLiteral("title"), label + QStringLiteral(" (") +
                                          QString::number(group.skills.size()) +
                                          QStringLiteral(")")},
            {QStringLiteral("skills"), members},
        });
    }
    return result;
}

}  // namespace tandiq
