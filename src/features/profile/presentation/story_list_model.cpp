#include "features/profile/presentation/story_list_model.h"

namespace tandiq {

QVariant StoryListModel::data(const QModelIndex& index, int role) const {
    const Story* story = rowAt(index);
    if (!story) {
        return {};
    }
    switch (role) {
        case StoryIdRole:
            return story->id;
        case TitleRole:
            return story->title;
        case SituationRole:
            return story->situation;
        case TaskRole:
            return story->task;
        case ActionRole:
            return story->action;
        case ResultRole:
            return story->result;
        case SummaryRole:
            return story->result.isEmpty() ? story->action : story->result;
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
    applyByKey(stories, [](const Story& story) { return story.id; });
}

}  // namespace tandiq
