/*
 * Keeps the state of the topics screen. load, add and remove each await a use case that answers
 * with the whole topic list, and apply turns that list or its failure into the next state. toggle
 * changes only the choice, and start passes the choice to the base class. The coroutines hold a
 * shared reference to the cubit while they wait, and apply ignores answers that come after
 * closing.
 */
#include "features/practice/presentation/topics_cubit.h"

#include <algorithm>

namespace tandiq {

std::shared_ptr<TopicsCubit> TopicsCubit::create(std::shared_ptr<GetImproveTopics> getTopics,
                                                 std::shared_ptr<StartPracticeSession> startSession,
                                                 std::shared_ptr<AddImproveTopic> addTopic,
                                                 std::shared_ptr<RemoveImproveTopic> removeTopic) {
    return std::shared_ptr<TopicsCubit>(
        new TopicsCubit(std::move(getTopics), std::move(startSession), std::move(addTopic),
                        std::move(removeTopic)));
}

TopicsCubit::TopicsCubit(std::shared_ptr<GetImproveTopics> getTopics,
                         std::shared_ptr<StartPracticeSession> startSession,
                         std::shared_ptr<AddImproveTopic> addTopic,
                         std::shared_ptr<RemoveImproveTopic> removeTopic)
    : SessionStartingCubit<TopicsState>(TopicsState{}, std::move(startSession)),
      getTopics_(std::move(getTopics)),
      addTopic_(std::move(addTopic)),
      removeTopic_(std::move(removeTopic)) {}

QCoro::Task<> TopicsCubit::load() {
    const auto self = sharedFromThis<TopicsCubit>();
    const NoParams none;
    const Result<std::vector<ImproveTopic>> result = co_await getTopics_->call(none);
    apply(result);
}

void TopicsCubit::toggle(const QString& name) {
    QStringList selected = state().selected;
    // removeOne tells whether the name was there, so one call both tests and unchooses. A new name
    // goes to the end, and since the change names no error, an earlier message is cleared.
    if (!selected.removeOne(name)) {
        selected.append(name);
    }
    emit(state().copyWith({.selected = std::move(selected)}));
}

QCoro::Task<bool> TopicsCubit::add(QString name) {
    const auto self = sharedFromThis<TopicsCubit>();
    const Result<std::vector<ImproveTopic>> result = co_await addTopic_->call(std::move(name));
    co_return apply(result);
}

QCoro::Task<bool> TopicsCubit::remove(QString name) {
    const auto self = sharedFromThis<TopicsCubit>();
    const Result<std::vector<ImproveTopic>> result = co_await removeTopic_->call(std::move(name));
    co_return apply(result);
}

QCoro::Task<std::optional<qint64>> TopicsCubit::start() {
    // startSession relies on its caller to keep the cubit alive while it waits; this reference
    // does that.
    const auto self = sharedFromThis<TopicsCubit>();
    // The session mixes the chosen topics in the list's order, not the order
    // they were chosen in.
    QStringList focus;
    // With topics A, B, C and C chosen before A, the focus is A, C.
    for (const ImproveTopic& topic : state().topics) {
        if (state().selected.contains(topic.name)) {
            focus.append(topic.name);
        }
    }
    // startSession checks canStart() itself, so an empty choice or a start already under way gives
    // none.
    co_return co_await startSession(std::move(focus));
}

// True only when the new list has reached the state; add and remove pass this on as their own
// result, while load drops it.
bool TopicsCubit::apply(const Result<std::vector<ImproveTopic>>& result) {
    if (isClosed()) {
        return false;
    }
    if (result.isFailure()) {
        // The topics and the choice stay as they were; only loading and the error change.
        emit(state().copyWith({.loading = false, .error = result.failure().message()}));
        return false;
    }
    // A chosen topic that left the list leaves the choice too.
    QStringList selected;
    // Walking the choice, not the new list, keeps the order in which the names were chosen.
    for (const QString& name : state().selected) {
        if (std::any_of(result.value().begin(), result.value().end(),
                        [&](const ImproveTopic& topic) { return topic.name == name; })) {
            selected.append(name);
        }
    }
    emit(state().copyWith(
        {.loading = false, .topics = result.value(), .selected = std::move(selected)}));
    return true;
}

}  // namespace tandiq
