/*
 * Answers role requests from the topic tiles and takes in new tiles keyed by topic name. The Role
 * enum, data and roleNames must change together: a role left out of roleNames has no name in QML,
 * and one left out of data gives an invalid QVariant.
 */
#include "features/practice/presentation/improve_topics_model.h"

namespace tandiq {

QVariant ImproveTopicsModel::data(const QModelIndex& index, int role) const {
    const TopicTileRow* row = rowAt(index);
    if (row == nullptr) {
        return {};
    }
    const ImproveTopic& topic = row->topic;
    switch (role) {
        case NameRole:
            return topic.name;
        case CategoryRole:
            return topic.category.value_or(QString());
        // Tells an unscored topic from one that scored 0, since LatestScoreRole gives 0 for both.
        case HasScoreRole:
            return topic.latestScore.has_value();
        case LatestScoreRole:
            return topic.latestScore.value_or(0);
        case AttemptsRole:
            return topic.attempts;
        case StrongStreakRole:
            return topic.strongStreak;
        case ReasonRole:
            return topic.reason;
        case SourceRole:
            return topic.source;
        case LastSeenAtRole:
            return topic.lastSeenAt;
        case SelectedRole:
            return row->selected;
        default:
            return {};
    }
}

QHash<int, QByteArray> ImproveTopicsModel::roleNames() const {
    return {{NameRole, "name"},
            {CategoryRole, "category"},
            {HasScoreRole, "hasScore"},
            {LatestScoreRole, "latestScore"},
            {AttemptsRole, "attempts"},
            {StrongStreakRole, "strongStreak"},
            {ReasonRole, "reason"},
            {SourceRole, "source"},
            {LastSeenAtRole, "lastSeenAt"},
            {SelectedRole, "selected"}};
}

void ImproveTopicsModel::apply(std::vector<TopicTileRow> tiles) {
    // The key leaves out the score and the selected flag, so a tile that is toggled still counts
    // as the same row.
    applyByKey(std::move(tiles), [](const TopicTileRow& row) { return row.topic.name; });
}

}  // namespace tandiq
