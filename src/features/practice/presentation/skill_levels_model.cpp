/*
 * Serves skill rows to QML by role name and takes each new list through apply, which matches rows
 * by skill name, not by position.
 */
#include "features/practice/presentation/skill_levels_model.h"

namespace tandiq {

QVariant SkillLevelsModel::data(const QModelIndex& index, int role) const {
    const SkillLevel* skill = rowAt(index);
    if (skill == nullptr) {
        return {};
    }
    switch (role) {
        case NameRole:
            return skill->name;
        case LevelRole:
            return skill->level;
        case IsKeyRole:
            return skill->isKey;
        default:
            return {};
    }
}

QHash<int, QByteArray> SkillLevelsModel::roleNames() const {
    return {{NameRole, "name"}, {LevelRole, "level"}, {IsKeyRole, "isKey"}};
}

void SkillLevelsModel::apply(std::vector<SkillLevel> skills) {
    // The name is the row's identity: a new level or isKey under the same name changes that row.
    applyByKey(std::move(skills), [](const SkillLevel& skill) { return skill.name; });
}

}  // namespace tandiq
