#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "features/practice/domain/usecases/add_improve_topic.h"
#include "features/practice/domain/usecases/get_improve_topics.h"
#include "features/practice/domain/usecases/remove_improve_topic.h"
#include "features/practice/domain/usecases/start_practice_session.h"
#include "features/practice/presentation/session_starting_cubit.h"
#include "features/practice/presentation/topics_state.h"

namespace tandiq {

// The topics screen's holder: loads the active topics to improve once, adds
// and removes topics, keeps the chosen ones, and starts a session on them.
class TopicsCubit final : public SessionStartingCubit<TopicsState> {
public:
    static std::shared_ptr<TopicsCubit> create(std::shared_ptr<GetImproveTopics> getTopics,
                                               std::shared_ptr<StartPracticeSession> startSession,
                                               std::shared_ptr<AddImproveTopic> addTopic,
                                               std::shared_ptr<RemoveImproveTopic> removeTopic);

    QCoro::Task<> load();
    // Chooses the topic for the next session, or unchooses it.
    void toggle(const QString& name);
    // Whether the change was stored (a failure becomes the state's error).
    QCoro::Task<bool> add(QString name);
    QCoro::Task<bool> remove(QString name);
    // The new session's id, or none when nothing was started.
    QCoro::Task<std::optional<qint64>> start();

private:
    TopicsCubit(std::shared_ptr<GetImproveTopics> getTopics,
                std::shared_ptr<StartPracticeSession> startSession,
                std::shared_ptr<AddImproveTopic> addTopic,
                std::shared_ptr<RemoveImproveTopic> removeTopic);

    bool apply(const Result<std::vector<ImproveTopic>>& result);

    std::shared_ptr<GetImproveTopics> getTopics_;
    std::shared_ptr<AddImproveTopic> addTopic_;
    std::shared_ptr<RemoveImproveTopic> removeTopic_;
};

}  // namespace tandiq
