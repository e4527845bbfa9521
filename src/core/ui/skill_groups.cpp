/*
 * Turns a flat list of skills into titled sections, each with a nested list model of its own. A
 * new list is first grouped by category; the sections model then drops the categories that are
 * gone, and walks the groups in order to insert new sections or refresh those that stayed. Because
 * both steps rely on the same group order, a section's row equals its group's index once an update
 * ends. Which sections are open is held apart from the sections, by category.
 */
#include "core/ui/skill_groups.h"

#include <algorithm>
#include <map>

#include "core/l10n/app_localizations.h"

namespace tandiq {
namespace {

// The order of the categories that come first. "other" is absent on purpose to the grouping: it
// sorts among the remaining categories, so "cloud" comes before it and "sales" after.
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
        // Skills with no category share one group with those whose category is literally "other".
        const QString category =
            skill.category.isEmpty() ? QStringLiteral("other") : skill.category;
        byCategory[category].append(skill);
    }
    QList<SkillGroup> groups;
    for (const QString& known : knownOrder()) {
        const auto found = byCategory.find(known);
        if (found != byCategory.end()) {
            groups.append({found->first, found->second});
            // Taking the group out leaves only the unlisted categories for the loop below, so no
            // group is added twice. A known category without skills gets no group.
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
    // Only the first character changes: "cloud tools" becomes "Cloud tools".
    return category.left(1).toUpper() + category.mid(1);
}

QVariant SkillList::data(const QModelIndex& index, int role) const {
    const ChipSkill* skill = rowAt(index);
    if (!skill) {
        return {};
    }
    switch (role) {
        case NameRole:
        case Qt::DisplayRole:
            return skill->name;
        case EvidenceRole:
            return skill->evidence;
        case CategoryRole:
            return skill->category;
        case PositionRole:
            return skill->position;
        default:
            return {};
    }
}

QHash<int, QByteArray> SkillList::roleNames() const {
    return {{NameRole, "name"},
            {EvidenceRole, "evidence"},
            {CategoryRole, "category"},
            {PositionRole, "position"}};
}

void SkillList::setSkills(const QList<ChipSkill>& skills) {
    applyByPosition({skills.begin(), skills.end()});
}

SkillGroupsModel::SkillGroupsModel(std::shared_ptr<const AppLocalizations> texts, QObject* parent)
    : QAbstractListModel(parent), texts_(std::move(texts)) {}

int SkillGroupsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(sections_.size());
}

QVariant SkillGroupsModel::data(const QModelIndex& index, int role) const {
    // Rejects an invalid index, a row past the end or one with a parent, since the row is used
    // below to index the sections directly.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Section& section = sections_[index.row()];
    switch (role) {
        case KeyRole:
            return QStringLiteral("skills-") + section.category;
        case CategoryRole:
            return section.category;
        case TitleRole:
        case Qt::DisplayRole:
            return section.title;
        case OpenRole:
            // Looked up on each read, so a section that is removed and inserted again shows its
            // earlier state.
            return open_.contains(section.category);
        case SkillsRole:
            return QVariant::fromValue(section.skills);
        default:
            return {};
    }
}

QHash<int, QByteArray> SkillGroupsModel::roleNames() const {
    return {{KeyRole, "key"},
            {CategoryRole, "category"},
            {TitleRole, "title"},
            {OpenRole, "open"},
            {SkillsRole, "skills"}};
}

// The label with the number of skills: three skills in "cloud" give "Cloud (3)". The count makes
// the title depend on the group's contents, so it has to be worked out again on every update.
QString SkillGroupsModel::titleOf(const SkillGroup& group) const {
    return skillCategoryLabel(group.category, *texts_) + QStringLiteral(" (") +
           QString::number(group.skills.size()) + QStringLiteral(")");
}

void SkillGroupsModel::insertSection(int row, const SkillGroup& group) {
    beginInsertRows({}, row, row);
    // The list is a child of this model and is filled before the insertion is announced as
    // finished, so a view that reads the new row then finds its skills in place.
    auto* skills = new SkillList(this);
    skills->setSkills(group.skills);
    sections_.insert(row, Section{group.category, titleOf(group), skills});
    endInsertRows();
}

void SkillGroupsModel::setSkills(const QList<ChipSkill>& skills) {
    const QList<SkillGroup> groups = groupSkillsForChips(skills);
    QSet<QString> wanted;
    for (const SkillGroup& group : groups) {
        wanted.insert(group.category);
    }
    // Runs from the last row to the first, so a removal does not shift the rows still to be
    // checked.
    for (int row = static_cast<int>(sections_.size()) - 1; row >= 0; --row) {
        if (!wanted.contains(sections_[row].category)) {
            beginRemoveRows({}, row, row);
            SkillList* gone = sections_.takeAt(row).skills;
            endRemoveRows();
            // Deleted only after the row is gone and control is back in the event loop, as a view
            // may still be using the list while it handles the removal.
            gone->deleteLater();
        }
    }
    // The sections left are in the grouping's order, so each group is either
    // the section at its row or a new one to insert there.
    for (int row = 0; row < groups.size(); ++row) {
        const SkillGroup& group = groups[row];
        // With sections tools and soft and new groups technical, tools and soft, row 0 differs and
        // technical is inserted there; rows 1 and 2 then match and are updated in place.
        if (row >= sections_.size() || sections_[row].category != group.category) {
            insertSection(row, group);
            continue;
        }
        Section& section = sections_[row];
        section.skills->setSkills(group.skills);
        const QString title = titleOf(group);
        // The nested list reports its own changes, so the section's row signals only when its
        // title differs, such as when the count does.
        if (title != section.title) {
            section.title = title;
            Q_EMIT dataChanged(index(row), index(row), {TitleRole, Qt::DisplayRole});
        }
    }
}

void SkillGroupsModel::setOpen(const QString& category, bool open) {
    // Stops a repeated request from signalling. A category with no section is still remembered and
    // applies once one appears.
    if (open == open_.contains(category)) {
        return;
    }
    if (open) {
        open_.insert(category);
    } else {
        open_.remove(category);
    }
    for (int row = 0; row < sections_.size(); ++row) {
        if (sections_[row].category == category) {
            Q_EMIT dataChanged(index(row), index(row), {OpenRole});
        }
    }
}

}  // namespace tandiq
