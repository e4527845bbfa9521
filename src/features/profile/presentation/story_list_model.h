#pragma once

#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/async/row_list_model.h"
#include "core/stories/story.h"

namespace tandiq {

// The profile's stories in stored order (roles storyId, storyTitle,
// storySituation, storyTask, storyAction, storyResult and storySummary: the
// result, or the action when the result is empty), each text cut to what a
// story field holds. A new list changes only the rows that differ; rows are
// matched by story id, so a deleted story removes its row alone.
class StoryListModel : public TANDIQ_ROW_LIST_MODEL(Story) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The profile screen provides its stories")

public:
    enum Role {
        StoryIdRole = Qt::UserRole + 1,
        TitleRole,
        SituationRole,
        TaskRole,
        ActionRole,
        ResultRole,
        SummaryRole
    };

    using RowListModel<Story>::RowListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setStories(const std::vector<Story>& stories);
};

}  // namespace tandiq
