#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tandiq {

class AppLocalizations;

// One skill as the chips show it.
struct ChipSkill {
    QString name;
    QString evidence;
    QString category;  // lower case and trimmed; empty when the skill has none
};

struct SkillGroup {
    QString category;
    QList<ChipSkill> skills;
};

// Groups skills by category: a skill without one goes to "other"; the groups
// come as technical, tools, certification, domain, management, analytical,
// soft, then every other category (including "other") in plain text order;
// inside a group the skills keep their order.
QList<SkillGroup> groupSkillsForChips(const QList<ChipSkill>& skills);

// The label a category's section shows: the message of a known category,
// otherwise the category with its first letter in upper case.
QString skillCategoryLabel(const QString& category, const AppLocalizations& texts);

// The grouping for QML: group(skills) takes a list of {name, evidence,
// category} and returns [{key, category, label, title, skills}].
class QmlSkillGroups : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SkillGroups)
    QML_SINGLETON

public:
    explicit QmlSkillGroups(std::shared_ptr<const AppLocalizations> texts,
                            QObject* parent = nullptr);
    static QmlSkillGroups* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Q_INVOKABLE QVariantList group(const QVariantList& skills) const;

private:
    std::shared_ptr<const AppLocalizations> texts_;
};

}  // namespace tandiq
