#include "features/profile/presentation/story_list_model.h"

#include "features/profile/domain/usecases/save_story.h"

namespace tandiq {
namespace {

// Stored stories can come from elsewhere (a sync) at any length; a row or the
// story dialog never lays out more than a story field can hold.
QString fieldText(const QString& text) {
    return text.left(SaveStory::kMaxFieldLength);
}

}  // namespace

QVariant StoryListModel::data(const QModelIndex& index, int role) const {
    const Story* story = rowAt(index);
    if (!story) {
        return {};
    }
    switch (role) {
        case StoryIdRole:
            return story->id;
        case TitleRole:
            return fieldText(story->title);
        case SituationRole:
            return fieldText(story->situation);
        case TaskRole:
            return fieldText(story->task);
        case ActionRole:
            return fieldText(story->action);
        case ResultRole:
            return fieldText(story->result);
        case SummaryRole:
            return fieldText(story->result.isEmpty() ? story->action : story->result);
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
