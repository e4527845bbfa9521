#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <vector>

#include "core/stories/story.h"

namespace tandiq {

// The profile's stories in stored order (roles storyId, storyTitle,
// storySituation, storyTask, storyAction, storyResult and storySummary: the
// result, or the action when the result is empty). A new list changes only the rows that differ.
class StoryListModel : public QAbstractListModel {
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

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setStories(const std::vector<Story>& stories);

private:
    std::vector<Story> stories_;
};

}  // namespace tandiq
