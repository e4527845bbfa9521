/*
 * Connects the screen of topics to improve with its cubit. show() takes each state, rebuilds the
 * tiles from the topics and the selected names, signals a change in either and hands the shared
 * part to SessionStartingView. Adding and removing run as coroutines that signal the view only on
 * success.
 */
#include "features/practice/presentation/qml_topics.h"

#include <QPointer>
#include <utility>

#include "core/async/detach.h"
#include "features/practice/presentation/start_session_for.h"

namespace tandiq::qml {
namespace {

std::vector<TopicTileRow> tiles(const TopicsState& state) {
    std::vector<TopicTileRow> rows;
    rows.reserve(state.topics.size());
    for (const ImproveTopic& topic : state.topics) {
        // The choice is kept apart from the topics, by name, so each tile looks its own name up in
        // the selected ones.
        rows.push_back(TopicTileRow{topic, state.selected.contains(topic.name)});
    }
    return rows;
}

QCoro::Task<> addFor(QPointer<Topics> view, std::shared_ptr<TopicsCubit> cubit, QString name) {
    const bool added = co_await cubit->add(std::move(name));
    if (added && view) {
        Q_EMIT view->topicAdded();
    }
}

QCoro::Task<> removeFor(QPointer<Topics> view, std::shared_ptr<TopicsCubit> cubit, QString name) {
    // Passed without a move, unlike in addFor, because topicRemoved still needs the name after the
    // await.
    const bool removed = co_await cubit->remove(name);
    if (removed && view) {
        Q_EMIT view->topicRemoved(name);
    }
}

}  // namespace

Topics::Topics(std::shared_ptr<TopicsCubit> cubit, QObject* parent)
    : SessionStartingView(shareOf(cubit->state()), parent),
      binding_(std::move(cubit), [this](const TopicsState& state) { show(state); }),
      shown_(binding_.state()) {
    topics_.apply(tiles(shown_));
}

void Topics::show(const TopicsState& state) {
    const TopicsState before = std::exchange(shown_, state);
    topics_.apply(tiles(shown_));
    // A change of choice alone counts as well, since selectedCount shares this signal.
    if (before.topics != shown_.topics || before.selected != shown_.selected) {
        Q_EMIT topicsChanged();
    }
    SessionStartingView::show(shareOf(shown_));
}

void Topics::toggle(const QString& name) {
    binding_.cubit().toggle(name);
}

void Topics::add(const QString& name) {
    // A name of blanks only is not sent.
    if (!name.trimmed().isEmpty()) {
        // The trim serves the check only; the name goes on as typed.
        detach(addFor(this, binding_.cubitPtr(), name));
    }
}

void Topics::remove(const QString& name) {
    detach(removeFor(this, binding_.cubitPtr(), name));
}

void Topics::restore(const QString& name) {
    detach(binding_.cubit().add(name));
}

void Topics::setMinutes(int minutes) {
    binding_.cubit().setMinutes(minutes);
}

void Topics::start() {
    detach(startSessionFor(QPointer<Topics>(this), binding_.cubitPtr()));
}

}  // namespace tandiq::qml
