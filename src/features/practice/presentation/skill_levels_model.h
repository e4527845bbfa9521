#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/async/row_list_model.h"
#include "features/practice/domain/practice_entities.h"

namespace tandiq {

// The practice home's skill chips, key skills first, one row per skill.
class SkillLevelsModel : public TANDIQ_ROW_LIST_MODEL(SkillLevel) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The practice home view makes its skills")

public:
    enum Role { NameRole = Qt::UserRole + 1, LevelRole, IsKeyRole };

    using RowListModel<SkillLevel>::RowListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void apply(std::vector<SkillLevel> skills);
};

}  // namespace tandiq
