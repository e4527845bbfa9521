#pragma once

#include "features/practice/domain/practice_entities.h"
#include "features/practice/presentation/keyed_list_model.h"

namespace tandiq {

// The practice home's skill chips, key skills first, one row per skill.
class SkillLevelsModel : public KeyedListModel<SkillLevel, QString> {
    Q_OBJECT

public:
    enum Role { NameRole = Qt::UserRole + 1, LevelRole, IsKeyRole };

    explicit SkillLevelsModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

}  // namespace tandiq
