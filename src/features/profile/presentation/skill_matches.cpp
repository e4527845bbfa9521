/*
 * Narrows a skill list to the names that contain the typed query and tells whether one name equals
 * it. The filter and exactMatch both compare lower-cased names with query(), which is derived
 * afresh from the stored text.
 */
#include "features/profile/presentation/skill_matches.h"

#include "core/ui/skill_groups.h"

namespace tandiq {

SkillMatches::SkillMatches(QObject* parent) : QSortFilterProxyModel(parent) {
    // Any change of the skills can change the matches and the exact match,
    // also of skills that do not match.
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, [this] {
        if (QAbstractItemModel* source = sourceModel()) {
            connect(source, &QAbstractItemModel::rowsInserted, this, &SkillMatches::matchesChanged);
            connect(source, &QAbstractItemModel::rowsRemoved, this, &SkillMatches::matchesChanged);
            connect(source, &QAbstractItemModel::modelReset, this, &SkillMatches::matchesChanged);
            connect(source, &QAbstractItemModel::dataChanged, this, &SkillMatches::matchesChanged);
        }
        Q_EMIT matchesChanged();
    });
}

void SkillMatches::setText(const QString& text) {
    // Compares the raw text: going from "Java" to "Java " leaves the query at "java" but still
    // signals, since text itself changed.
    if (text == text_) {
        return;
    }
    text_ = text;
    // Runs before the signal, so that a handler reading count sees the rows of the new query.
    invalidateRowsFilter();
    Q_EMIT matchesChanged();
}

QString SkillMatches::nameAt(int sourceRow) const {
    const QAbstractItemModel* source = sourceModel();
    return source ? source->index(sourceRow, 0).data(SkillList::NameRole).toString() : QString();
}

bool SkillMatches::exactMatch() const {
    const QString wanted = query();
    const QAbstractItemModel* source = sourceModel();
    if (wanted.isEmpty() || !source) {
        return false;
    }
    for (int row = 0; row < source->rowCount(); ++row) {
        if (nameAt(row).toLower() == wanted) {
            return true;
        }
    }
    return false;
}

bool SkillMatches::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const QString wanted = query();
    // The empty query needs its own test, because contains() is true for an empty string and would
    // let every skill through.
    return !wanted.isEmpty() && nameAt(sourceRow).toLower().contains(wanted);
}

}  // namespace tandiq
