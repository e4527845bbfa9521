#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/async/row_list_model.h"
#include "core/topics/topic_store.h"

namespace tandiq {

// One topic tile: the topic and whether it is chosen for the next session.
struct TopicTileRow {
    ImproveTopic topic;
    bool selected = false;

    bool operator==(const TopicTileRow&) const = default;
};

// The topics screen's tiles, in the list's order, one row per topic.
class ImproveTopicsModel : public TANDIQ_ROW_LIST_MODEL(TopicTileRow) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The topics view makes its tiles")

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        CategoryRole,
        HasScoreRole,
        LatestScoreRole,
        AttemptsRole,
        StrongStreakRole,
        ReasonRole,
        SourceRole,
        LastSeenAtRole,
        SelectedRole,
    };

    using RowListModel<TopicTileRow>::RowListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void apply(std::vector<TopicTileRow> tiles);
};

}  // namespace tandiq
