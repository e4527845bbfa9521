#include "features/profile/presentation/story_list_model.h"

namespace tandiq {

int StoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(stories_.size());
}

QVariant StoryListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Story& story = stories_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case StoryIdRole:
            return story.id;
        case TitleRole:
            return story.title;
        case SituationRole:
            return story.situation;
        case TaskRole:
            return story.task;
        case ActionRole:
            return story.action;
        case ResultRole:
            return story.result;
        case SummaryRole:
            return story.result.isEmpty() ? story.action : story.result;
        default:
            return {};
    }
}

QHash<int, QByteArray> StoryListModel::roleNames() const {
    // Prefixed, so a delegate's own properties (a button's action) are not hidden.
    return {{StoryIdRole, "storyId"},          {TitleRole, "storyTitle"},
            {SituationRole, "storySituation"}, {TaskRole, "storyTask"},
            {ActionRole, "storyAction"},       {ResultRole, "storyResult"},
            {SummaryRole, "storySummary"}};
}

void StoryListModel::setStories(const std::vector<Story>& stories) {
    const int oldCount = static_cast<int>(stories_.size());
    const int newCount = static_cast<int>(stories.size());
    // One story gone from the middle (a delete) is one removed row.
    if (newCount == oldCount - 1) {
        int gone = 0;
        while (gone < newCount && stories_[static_cast<std::size_t>(gone)] ==
                                      stories[static_cast<std::size_t>(gone)]) {
            ++gone;
        }
        if (std::equal(stories.begin() + gone, stories.end(), stories_.begin() + gone + 1)) {
            beginRemoveRows(QModelIndex(), gone, gone);
            stories_.erase(stories_.begin() + gone);
            endRemoveRows();
            return;
        }
    }
    const int common = std::min(oldCount, newCount);
    for (int row = 0; row < common; ++row) {
        const std::size_t at = static_cast<std::size_t>(row);
        if (!(stories_[at] == stories[at])) {
            stories_[at] = stories[at];
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
    if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
        stories_.insert(stories_.end(), stories.begin() + oldCount, stories.end());
        endInsertRows();
    } else if (newCount < oldCount) {
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
        stories_.resize(static_cast<std::size_t>(newCount));
        endRemoveRows();
    }
}

}  // namespace tandiq
