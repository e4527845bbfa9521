#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

#include "core/async/row_list_model.h"

namespace tandiq {

class AppLocalizations;

// One skill as the chips show it.
struct ChipSkill {
    QString name;
    QString evidence;
    QString category;  // lower case and trimmed; empty when the skill has none
    // Where the skill stands in its owner's list: skills can share a name
    // and category, and a removal must name the one entry shown.
    int position = -1;

    bool operator==(const ChipSkill&) const = default;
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

// The skills of one group, as a list model (roles name, evidence, category
// and position). A new list changes only the rows that differ.
class SkillList : public TANDIQ_ROW_LIST_MODEL(ChipSkill) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A skill group provides its skills")

public:
    enum Role { NameRole = Qt::UserRole + 1, EvidenceRole, CategoryRole, PositionRole };

    using RowListModel<ChipSkill>::RowListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<ChipSkill> skills() const { return {rows().begin(), rows().end()}; }
    void setSkills(const QList<ChipSkill>& skills);
};

// Skills grouped for the chips, as a list model of sections (roles key,
// category, title, open and skills, the section's SkillList). A new list of
// skills updates the sections in place: sections that stay keep their rows
// (and their chips), new ones are inserted where the grouping puts them,
// empty ones removed. Whether a section is open is kept by category while
// the model lives, also for a section that goes and comes back.
class SkillGroupsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The screen's holder provides its skill groups")

public:
    enum Role { KeyRole = Qt::UserRole + 1, CategoryRole, TitleRole, OpenRole, SkillsRole };

    explicit SkillGroupsModel(std::shared_ptr<const AppLocalizations> texts,
                              QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSkills(const QList<ChipSkill>& skills);
    // Opens or closes the section of `category`.
    Q_INVOKABLE void setOpen(const QString& category, bool open);

private:
    struct Section {
        QString category;
        QString title;
        SkillList* skills;
    };

    void insertSection(int row, const SkillGroup& group);
    QString titleOf(const SkillGroup& group) const;

    std::shared_ptr<const AppLocalizations> texts_;
    QList<Section> sections_;
    QSet<QString> open_;
};

}  // namespace tandiq
