#include "features/practice/presentation/topics_cubit.h"

#include <algorithm>

#include "features/practice/presentation/session_lengths.h"

namespace tandiq {

TopicsCubit::TopicsCubit(std::shared_ptr<GetImproveTopics> getTopics,
                         std::shared_ptr<StartPracticeSession> startSession,
                         std::shared_ptr<AddImproveTopic> addTopic,
                         std::shared_ptr<RemoveImproveTopic> removeTopic)
    : Cubit<TopicsState>(TopicsState{}),
      getTopics_(std::move(getTopics)),
      startSession_(std::move(startSession)),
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

void TopicsCubit::setMinutes(int minutes) {
    if (isSessionLength(minutes)) {
        emit(state().copyWith({.minutes = minutes}));
    }
}

QCoro::Task<std::optional<qint64>> TopicsCubit::start() {
    const auto self = sharedFromThis<TopicsCubit>();
    if (!state().canStart()) {
        co_return std::nullopt;
    }
    emit(state().copyWith({.starting = true}));
    // The session mixes the chosen topics in the list's order, not the order
    // they were chosen in.
    QStringList focus;
    for (const ImproveTopic& topic : state().topics) {
        if (state().selected.contains(topic.name)) {
            focus.append(topic.name);
        }
    }
    StartPracticeParams params{state().minutes, std::move(focus)};
    const Result<PracticeSession> session = co_await startSession_->call(std::move(params));
    if (isClosed()) {
        co_return std::nullopt;
    }
    if (session.isFailure()) {
        emit(state().copyWith({.starting = false, .error = session.failure().message()}));
        co_return std::nullopt;
    }
    emit(state().copyWith({.starting = false}));
    co_return session.value().id;
}

bool TopicsCubit::apply(const Result<std::vector<ImproveTopic>>& result) {
    if (isClosed()) {
        return false;
    }
    if (result.isFailure()) {
        emit(state().copyWith({.loading = false, .error = result.failure().message()}));
        return false;
    }
    // A chosen topic that left the list leaves the choice too.
    QStringList selected;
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
